#include "ui/theme/luminance.h"

#include <shlwapi.h>

namespace theme {

COLORREF AdjustLuminance(COLORREF color, int delta) {
  // A round trip through HLS can move a channel by one; callers compare
  // shades against the input, so no change must mean the very same value.
  if (delta == 0) return color;
  WORD hue = 0, lightness = 0, saturation = 0;
  ::ColorRGBToHLS(color & 0xFFFFFF, &hue, &lightness, &saturation);
  int adjusted = static_cast<int>(lightness) + delta;
  if (adjusted <= 0) return RGB(0, 0, 0);
  if (adjusted >= 240) return RGB(255, 255, 255);
  return ::ColorHLSToRGB(hue, static_cast<WORD>(adjusted), saturation);
}

bool IsLightColor(COLORREF color) {
  unsigned luminance = 77u * GetRValue(color) + 151u * GetGValue(color) + 28u * GetBValue(color);
  return luminance > 58367u;
}

}  // namespace theme
