/*
 * Keeps the split and the colour order between paints, and fills the two parts on either side.
 */
#include "ui/progress/progress_sweep.h"

namespace ui {
namespace {

void Fill(HDC dc, const RECT& rect, COLORREF color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // Opaque text output without any text fills the rectangle in the background colour, so no brush
  // is needed.
  COLORREF old = ::SetBkColor(dc, color);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::SetBkColor(dc, old);
}

}  // namespace

void ProgressSweep::Step(int width) {
  ++position_;
  // Also catches a bar that has become narrower than the split.
  if (position_ >= width) {
    position_ = 0;
    direction_ = !direction_;
  }
}

void ProgressSweep::Paint(HDC dc, const RECT& client, COLORREF color1, COLORREF color2) const {
  RECT left = client;
  left.right = position_;
  RECT right = client;
  right.left = position_;
  Fill(dc, left, direction_ ? color1 : color2);
  Fill(dc, right, direction_ ? color2 : color1);
}

}  // namespace ui
