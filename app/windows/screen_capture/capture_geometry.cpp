/*
 * Computes rectangles and points for a selection on the captured screen and keeps no state of its
 * own. A selection may have its sides swapped while it is dragged, so most functions work on a
 * normalised copy; ResizeByHandle and StepSelection change the caller's rectangle directly and
 * expect its sides in order. The handle numbers from HitHandle are the ones that HandlePoint and
 * ResizeByHandle take.
 */
#include "app/windows/screen_capture/capture_geometry.h"

#include <algorithm>

namespace windows::capture {

// A drag up and to the left stores its end as right and bottom: (50, 40, 10, 20) becomes (10, 20,
// 50, 40).
RECT NormalizeRect(const RECT& rect) {
  return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
              std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

bool IsEmptySelection(const RECT& rect) {
  // Swapped sides do not count as empty here, whereas the system's IsRectEmpty would say they do.
  return rect.left == rect.right || rect.top == rect.bottom;
}

namespace {

// Where a handle sits on each axis: on the low edge (left or top), in the
// middle, or on the high edge (right or bottom).
enum Edge { kLow, kMiddle, kHigh };
struct HandlePlace {
  Edge x;
  Edge y;
};
// Handles 1 to 8 clockwise from the top left corner.
constexpr HandlePlace kHandlePlaces[kHandleCount] = {
    {kLow, kLow},   {kMiddle, kLow},  {kHigh, kLow}, {kHigh, kMiddle},
    {kHigh, kHigh}, {kMiddle, kHigh}, {kLow, kHigh}, {kLow, kMiddle},
};

LONG Coordinate(Edge edge, LONG low, LONG high) {
  // The middle of 10 and 15 is 12, as the division drops the half.
  return edge == kLow ? low : edge == kHigh ? high : low + (high - low) / 2;
}

// Moves the edge the handle holds on one axis to the value.
void MoveEdge(Edge edge, LONG& low, LONG& high, LONG value) {
  // A middle handle matches neither test, so handle 2 moves the top and leaves left and right
  // alone.
  if (edge == kLow) low = value;
  if (edge == kHigh) high = value;
}

bool IsHandle(int handle) { return handle >= 1 && handle <= kHandleCount; }

}  // namespace

POINT HandlePoint(const RECT& rect, int handle) {
  if (!IsHandle(handle)) return {0, 0};
  const RECT r = NormalizeRect(rect);
  const HandlePlace place = kHandlePlaces[handle - 1];
  return {Coordinate(place.x, r.left, r.right), Coordinate(place.y, r.top, r.bottom)};
}

int HitHandle(const RECT& rect, POINT point, int halfSize) {
  // On a small selection the squares overlap and the lowest number wins. The borders are
  // inclusive, so a half size of 3 makes a square 7 pixels wide.
  for (int handle = 1; handle <= kHandleCount; ++handle) {
    const POINT p = HandlePoint(rect, handle);
    if (point.x >= p.x - halfSize && point.x <= p.x + halfSize && point.y >= p.y - halfSize &&
        point.y <= p.y + halfSize)
      return handle;
  }
  return 0;
}

// The moved edge may cross the opposite one; the rectangle then stays swapped, so the handle keeps
// holding the same edge until the drag ends.
void ResizeByHandle(RECT& rect, int handle, POINT point) {
  if (!IsHandle(handle)) return;
  const HandlePlace place = kHandlePlaces[handle - 1];
  MoveEdge(place.x, rect.left, rect.right, point.x);
  MoveEdge(place.y, rect.top, rect.bottom, point.y);
}

RECT OffsetAndClip(const RECT& rect, int dx, int dy, const RECT& bounds) {
  RECT moved = NormalizeRect(rect);
  ::OffsetRect(&moved, dx, dy);
  RECT clipped{};
  // A rectangle moved wholly outside gives an empty one. One from 0 to 100 moved by -30 in bounds
  // starting at 0 gives 0 to 70.
  if (!::IntersectRect(&clipped, &moved, &bounds)) return RECT{};
  return clipped;
}

POINT PlaceBar(const RECT& selection, SIZE bar, const RECT& screen, int gap) {
  const RECT s = NormalizeRect(selection);
  LONG x = std::max<LONG>(s.right - bar.cx, 0);
  LONG y = s.bottom + gap;
  // Below the selection comes first, then above, then inside its lower end. With a screen bottom
  // of 1000, a gap of 6, a bar 30 high and a selection from 500 to 980, below would end at 1016,
  // so the bar goes to 464; with a top of 0 it goes to 944.
  if (y + bar.cy > screen.bottom) {
    if (s.top > gap + bar.cy) {
      y = s.top - gap - bar.cy;
    } else {
      y = s.bottom - gap - bar.cy;
      if (x > gap) x -= gap;
    }
  }
  return {x, y};
}

POINT PlaceSizeLabel(const RECT& selection, SIZE label, int padding) {
  const RECT s = NormalizeRect(selection);
  if (s.top >= label.cy + 3 * padding) return {s.left + padding, s.top - padding - label.cy};
  return {s.left + padding, s.top + padding};
}

// With Shift the right or bottom edge moves by one pixel, otherwise the whole rectangle does.
// Shrinking stops at one pixel, and each direction tests only the screen edge it moves towards.
bool StepSelection(RECT& selection, UINT key, bool shift, const RECT& screen) {
  RECT& s = selection;
  switch (key) {
    case VK_LEFT:
      if (shift) {
        if (s.right - s.left <= 1) return false;
        --s.right;
      } else {
        if (s.left <= 0) return false;
        ::OffsetRect(&s, -1, 0);
      }
      return true;
    case VK_UP:
      if (shift) {
        if (s.bottom - s.top <= 1) return false;
        --s.bottom;
      } else {
        if (s.top <= 0) return false;
        ::OffsetRect(&s, 0, -1);
      }
      return true;
    case VK_RIGHT:
      if (s.right >= screen.right) return false;
      if (shift)
        ++s.right;
      else
        ::OffsetRect(&s, 1, 0);
      return true;
    case VK_DOWN:
      if (s.bottom >= screen.bottom) return false;
      if (shift)
        ++s.bottom;
      else
        ::OffsetRect(&s, 0, 1);
      return true;
    default:
      return false;
  }
}

}  // namespace windows::capture
