// The picture of the busy bar: a split point that moves one pixel per paint
// across the bar; each pass fills the bar from the left with the other colour.
#pragma once

#include <windows.h>

namespace ui {

constexpr COLORREF kProgressColor1 = 0x222222;
constexpr COLORREF kProgressColor2 = 0xFFAF54;

class ProgressSweep {
 public:
  // One step for a bar of the given width: the split moves right; at the end
  // it starts again from the left with the colours swapped.
  void Step(int width);
  // Paints the bar into the rectangle (whose left is 0) at the current split.
  void Paint(HDC dc, const RECT& client, COLORREF color1, COLORREF color2) const;
  // The colour left of the split.
  COLORREF LeftColor(COLORREF color1, COLORREF color2) const {
    return direction_ ? color1 : color2;
  }

  int position() const { return position_; }
  bool direction() const { return direction_; }

 private:
  int position_ = 0;
  bool direction_ = false;
};

}  // namespace ui
