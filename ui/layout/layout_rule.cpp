/*
 * Three ways to compute one edge: shifted by a share of the growth, set beside another window, or
 * set at a scaled distance from the opposite edge. Each Apply writes one edge of the rectangle
 * under construction and leaves the rest to other rules.
 */
#include "ui/layout/layout_rule.h"

namespace layout {
namespace {

bool IsHorizontal(int edge) { return edge == kEdgeLeft || edge == kEdgeRight; }

}  // namespace

LONG& EdgeOf(RECT& rect, int edge) {
  switch (edge) {
    case kEdgeLeft:
      return rect.left;
    case kEdgeTop:
      return rect.top;
    case kEdgeRight:
      return rect.right;
    default:
      return rect.bottom;
  }
}

// The cast selects the overload above to share its switch; the value is copied out and nothing is
// written.
LONG EdgeOf(const RECT& rect, int edge) { return EdgeOf(const_cast<RECT&>(rect), edge); }

LayoutRatioRule::LayoutRatioRule(int edge)
    : ratio_(edge == kEdgeRight || edge == kEdgeBottom ? 1.0f : 0.0f) {}

void LayoutRatioRule::Apply(HWND, int edge, SIZE initial, SIZE now, const RECT&, RECT& rect) const {
  const int delta = IsHorizontal(edge) ? now.cx - initial.cx : now.cy - initial.cy;
  // With ratio 0.5 and a client width going from 400 to 500, the edge moves by 50. Fractions are
  // cut towards zero.
  EdgeOf(rect, edge) += static_cast<LONG>(ratio_ * static_cast<float>(delta));
}

void LayoutRelativeRule::Apply(HWND parent, int edge, SIZE, SIZE, const RECT&, RECT& rect) const {
  RECT other;
  // The other window is measured where it stands now, not where it was registered.
  if (!other_ || !::GetWindowRect(other_, &other)) return;
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&other), 2);
  LONG value = EdgeOf(other, side_);
  // With offset 5, a left side at 100 gives 95 and a right side at 100 gives 105.
  value += (side_ == kEdgeLeft || side_ == kEdgeTop) ? -offset_ : offset_;
  EdgeOf(rect, edge) = value;
}

void LayoutProportionalRule::Apply(HWND, int edge, SIZE initial, SIZE now, const RECT& initialRect,
                                   RECT& rect) const {
  const bool horizontal = IsHorizontal(edge);
  const int initialClient = horizontal ? initial.cx : initial.cy;
  const int nowClient = horizontal ? now.cx : now.cy;
  const LONG initialExtent =
      horizontal ? initialRect.right - initialRect.left : initialRect.bottom - initialRect.top;
  LONG extent = initialExtent;
  // Guards the division below against zero.
  if (initialClient != origin_) {
    // Origin 100 and a client going from 300 to 500 give 400 / 200 = 2, so an extent of 50 becomes
    // 100.
    const float factor =
        static_cast<float>(nowClient - origin_) / static_cast<float>(initialClient - origin_);
    extent = static_cast<LONG>(factor * static_cast<float>(initialExtent));
  }
  switch (edge) {
    case kEdgeLeft:
      rect.left = rect.right - extent;
      break;
    case kEdgeTop:
      rect.top = rect.bottom - extent;
      break;
    case kEdgeRight:
      rect.right = rect.left + extent;
      break;
    default:
      rect.bottom = rect.top + extent;
      break;
  }
}

}  // namespace layout
