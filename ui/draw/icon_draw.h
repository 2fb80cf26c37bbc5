// Icons drawn with their alpha channel and at DPI-scaled sizes.
#pragma once

#include <windows.h>

namespace ui {

// Draws the icon at its size off screen and blends it, stretched, into the
// destination with the constant alpha; icons with transparent corners also
// blend pixel by pixel.
void DrawIconAlpha(HDC dc, const RECT& destination, HICON icon, SIZE iconSize, BYTE alpha);
// The icon at its DPI-scaled size centred in the rectangle, faded when not
// enabled; the rectangle's right edge, or its left edge without an icon.
int DrawIconScaled(HDC dc, HICON icon, SIZE iconSize, const RECT& rect, bool enabled);
// DrawIconScaled for a 16 x 16 icon.
int DrawSmallIcon(HDC dc, HICON icon, const RECT& rect, bool enabled);

}  // namespace ui
