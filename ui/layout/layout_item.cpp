/*
 * Turns a child's edge rules into a rectangle and moves the window there. The work starts from the
 * registered rectangle on each pass, not from the child's present place, so rounding does not add
 * up over many resizes.
 */
#include "ui/layout/layout_item.h"

#include "ui/layout/move_window.h"

namespace layout {

RECT ComputeItemRect(HWND parent, const LayoutItem& item, SIZE initial, SIZE now) {
  const RECT& start = item.initialRect;
  RECT rect = start;
  // Left before right and top before bottom: a proportional far edge builds
  // on the near edge that its rule has just placed.
  if (item.left) item.left->Apply(parent, kEdgeLeft, initial, now, start, rect);
  if (item.right) item.right->Apply(parent, kEdgeRight, initial, now, start, rect);
  if (item.top) item.top->Apply(parent, kEdgeTop, initial, now, start, rect);
  if (item.bottom) item.bottom->Apply(parent, kEdgeBottom, initial, now, start, rect);

  const LONG width = start.right - start.left;
  const LONG height = start.bottom - start.top;
  // A lone rule on one side moves the child without resizing it: a child from 10 to 60 whose left
  // goes to 30 ends at 80. With rules on both sides the size follows from them, and with none the
  // registered edges stay.
  if (item.left && !item.right) rect.right = rect.left + width;
  if (item.right && !item.left) rect.left = rect.right - width;
  if (item.top && !item.bottom) rect.bottom = rect.top + height;
  if (item.bottom && !item.top) rect.top = rect.bottom - height;
  return rect;
}

void ApplyItemRule(HWND parent, const LayoutItem& item, SIZE initial, SIZE now) {
  RECT rect = ComputeItemRect(parent, item, initial, now);
  MoveWindowEx(item.window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               false);
}

bool GetChildRectIn(HWND parent, HWND child, RECT& rect) {
  // GetWindowRect answers in screen coordinates, while a child is positioned in its parent's
  // client coordinates, so both corners are mapped before use.
  if (!child || !::GetWindowRect(child, &rect)) return false;
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return true;
}

bool OffsetChild(HWND parent, HWND child, int dy) {
  RECT rect;
  if (!GetChildRectIn(parent, child, rect)) return false;
  return ::SetWindowPos(child, nullptr, rect.left, rect.top + dy, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER) != FALSE;
}

}  // namespace layout
