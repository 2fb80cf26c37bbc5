/*
 * Draws through GDI into a top-down 32-bit DIB section and reads the result back from its memory.
 * The constructor selects the bitmap into the memory device context and fills it. Pixel and Clear
 * flush GDI before they touch the memory, since batched drawing may not have reached it yet.
 */
#include "tests/ui/draw/canvas.h"

#include <cstdlib>

namespace draw_test {

Canvas::Canvas(int width, int height, COLORREF background)
    : width_(width), height_(height), dc_(::CreateCompatibleDC(nullptr)) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height stores the rows top down, so row y begins at index y * width_.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(::CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  bits_ = static_cast<uint32_t*>(bits);
  old_ = ::SelectObject(dc_.get(), bitmap_.get());
  Clear(background);
}

// The previous bitmap goes back first, because a bitmap still selected into a device context
// cannot be deleted.
Canvas::~Canvas() { ::SelectObject(dc_.get(), old_); }

COLORREF Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !bits_) return static_cast<COLORREF>(-1);
  ::GdiFlush();
  uint32_t pixel = bits_[y * width_ + x];  // 0x00RRGGBB in memory order B, G, R
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

void Canvas::Clear(COLORREF color) {
  ::GdiFlush();
  uint32_t value = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  for (int i = 0; i < width_ * height_; ++i) bits_[i] = value;
}

bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

}  // namespace draw_test
