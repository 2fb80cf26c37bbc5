// A memory device context over a 32-bit bitmap whose pixels the tests read
// straight from memory.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/win/unique_handle.h"

namespace draw_test {

class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255));
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();

  HDC dc() const { return dc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel as a colour value, or kNoColor outside the canvas.
  COLORREF Pixel(int x, int y) const;
  void Clear(COLORREF color);

 private:
  int width_, height_;
  platform::MemoryDc dc_;
  platform::Bitmap bitmap_;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};

// Whether two colours differ by at most the tolerance in every channel.
bool Near(COLORREF a, COLORREF b, int tolerance);

}  // namespace draw_test
