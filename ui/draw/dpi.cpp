#include "ui/draw/dpi.h"

#include <windows.h>

namespace ui {

int GetScreenDpi() {
  static const int dpi = [] {
    HDC screen = ::GetDC(nullptr);
    int value = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

float GetDpiScale() {
  static const float scale = static_cast<float>(GetScreenDpi()) / 96.0f;
  return scale;
}

}  // namespace ui
