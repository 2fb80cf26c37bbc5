#include "app/windows/screen_capture/capture_geometry.h"

#include <algorithm>

namespace windows::capture {

RECT NormalizeRect(const RECT& rect) {
  return RECT{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
              std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

bool IsEmptySelection(const RECT& rect) {
  return rect.left == rect.right || rect.top == rect.bottom;
}

POINT HandlePoint(const RECT& rect, int handle) {
  const RECT r = NormalizeRect(rect);
  const LONG midX = r.left + (r.right - r.left) / 2;
  const LONG midY = r.top + (r.bottom - r.top) / 2;
  switch (handle) {
    case 1:
      return {r.left, r.top};
    case 2:
      return {midX, r.top};
    case 3:
      return {r.right, r.top};
    case 4:
      return {r.right, midY};
    case 5:
      return {r.right, r.bottom};
    case 6:
      return {midX, r.bottom};
    case 7:
      return {r.left, r.bottom};
    case 8:
      return {r.left, midY};
    default:
      return {0, 0};
  }
}

int HitHandle(const RECT& rect, POINT point, int halfSize) {
  for (int handle = 1; handle <= kHandleCount; ++handle) {
    const POINT p = HandlePoint(rect, handle);
    if (point.x >= p.x - halfSize && point.x <= p.x + halfSize && point.y >= p.y - halfSize &&
        point.y <= p.y + halfSize)
      return handle;
  }
  return 0;
}

void ResizeByHandle(RECT& rect, int handle, POINT point) {
  switch (handle) {
    case 1:
      rect.left = point.x;
      rect.top = point.y;
      break;
    case 2:
      rect.top = point.y;
      break;
    case 3:
      rect.right = point.x;
      rect.top = point.y;
      break;
    case 4:
      rect.right = point.x;
      break;
    case 5:
      rect.right = point.x;
      rect.bottom = point.y;
      break;
    case 6:
      rect.bottom = point.y;
      break;
    case 7:
      rect.left = point.x;
      rect.bottom = point.y;
      break;
    case 8:
      rect.left = point.x;
      break;
    default:
      break;
  }
}

RECT OffsetAndClip(const RECT& rect, int dx, int dy, const RECT& bounds) {
  RECT moved = NormalizeRect(rect);
  ::OffsetRect(&moved, dx, dy);
  RECT clipped{};
  if (!::IntersectRect(&clipped, &moved, &bounds)) return RECT{};
  return clipped;
}

POINT PlaceBar(const RECT& selection, SIZE bar, const RECT& screen, int gap) {
  const RECT s = NormalizeRect(selection);
  LONG x = std::max<LONG>(s.right - bar.cx, 0);
  LONG y = s.bottom + gap;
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
