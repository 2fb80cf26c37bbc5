// The face of every themed button-like surface: push buttons, check-box
// squares, combo boxes, the segments of button strips and the keys of the
// virtual keyboard.
#pragma once

#include <windows.h>

#include "ui/theme/color_theme.h"

namespace skin {

// Where a surface sits in a strip of buttons; it decides which corners are
// rounded.
enum FrameSegment : int {
  kSegmentWhole = 0,
  kSegmentFirst = 1,
  // Drawn without anti-aliasing: its neighbours hide its square ends.
  kSegmentMiddle = 2,
  kSegmentLast = 3,
};

// The corner radius for a surface of that height: the theme's radius, at most
// a third of the height.
int FrameRadius(int themeRadius, int height);
// The height of the shadow bands at the top and bottom.
int FrameBandHeight(int radius, int height);

// Draws with the current theme's radius and client back colour.
void DrawThemedFrame(HDC dc, const RECT& rect, const theme::ButtonColors& colors, int segment);

}  // namespace skin
