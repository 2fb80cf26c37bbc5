// System colours that no real system uses, so nothing the machine reports can
// slip into an expected value.
#pragma once

#include <windows.h>

#include "ui/theme/system_colors.h"

namespace fake_colors {

constexpr COLORREF kLightFace = 0xF4F0EC;  // luminance above 228
constexpr COLORREF kHighlight = 0xFBFAF9;
constexpr COLORREF kDarkShadow = 0x203040;
constexpr COLORREF kWindowText = 0x010203;
constexpr COLORREF kGrayText = 0x7A7B7C;
constexpr COLORREF kWindow = 0xFEFDFC;
constexpr COLORREF kButtonText = 0x040506;

// The button face the next theme sees; tests of dark faces change it.
inline COLORREF g_face = kLightFace;

inline COLORREF FakeSystemColor(int index) {
  switch (index) {
    case COLOR_BTNFACE:
      return g_face;
    case COLOR_BTNHIGHLIGHT:
      return kHighlight;
    case COLOR_3DDKSHADOW:
      return kDarkShadow;
    case COLOR_WINDOWTEXT:
      return kWindowText;
    case COLOR_GRAYTEXT:
      return kGrayText;
    case COLOR_WINDOW:
      return kWindow;
    case COLOR_BTNTEXT:
      return kButtonText;
    default:
      return 0x00FF00;
  }
}

}  // namespace fake_colors
