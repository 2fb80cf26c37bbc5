// Lightness arithmetic on Windows colour values (0x00BBGGRR), on the 0..240
// hue-lightness-saturation scale of the system's own conversion.
#pragma once

#include <windows.h>

namespace theme {

// The colour with its lightness moved by delta: black at or below 0, white at
// or above 240, the colour itself untouched for a delta of 0.
COLORREF AdjustLuminance(COLORREF color, int delta);

// True for a luminance of 228 or more on 0..255.
bool IsLightColor(COLORREF color);

}  // namespace theme
