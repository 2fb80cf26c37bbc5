/*
 * Turns design sizes into pixels. The forms without a scale use GetDpiScale, whose first call
 * reads the screen and fixes the value for the life of the process.
 */
#include "ui/draw/dpi.h"

#include <cmath>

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

float DpiScaleFor(int dpi) { return static_cast<float>(dpi > 0 ? dpi : 96) / 96.0f; }

float GetDpiScale() {
  static const float scale = DpiScaleFor(GetScreenDpi());
  return scale;
}

void InitDpiScale() { GetDpiScale(); }

int ScaleForDpi(int value, float scale) {
  // Kept in a float so that x87 excess precision cannot round differently.
  volatile float scaled = static_cast<float>(value) * scale;
  // Floor also rounds negatives down: at 1.25, 5 gives 6 but -5 gives -7, where a bare cast would
  // give -6.
  return static_cast<int>(std::floor(scaled));
}

int ScaleForDpi(int value) { return ScaleForDpi(value, GetDpiScale()); }

SIZE ScaleSizeForDpi(int width, int height, float scale) {
  return SIZE{ScaleForDpi(width, scale), ScaleForDpi(height, scale)};
}

SIZE ScaleSizeForDpi(int width, int height) {
  return ScaleSizeForDpi(width, height, GetDpiScale());
}

int ScaleIconSizeForDpi(int size, float scale) {
  // Size 16 stays 16 at scale 1.5 but becomes 28 at 1.75.
  if (size == 16 && scale >= 1.0f && scale <= 1.5f) return 16;
  return ScaleForDpi(size, scale);
}

int ScaleIconSizeForDpi(int size) { return ScaleIconSizeForDpi(size, GetDpiScale()); }

}  // namespace ui
