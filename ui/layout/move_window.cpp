/*
 * Thin wrappers over SetWindowPos that fix its flags, so that a layout pass changes place and size
 * alone.
 */
#include "ui/layout/move_window.h"

bool MoveWindowEx(HWND window, int x, int y, int width, int height, bool show) {
  UINT flags = SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  // Without this flag a hidden window stays hidden.
  if (show) flags |= SWP_SHOWWINDOW;
  return ::SetWindowPos(window, nullptr, x, y, width, height, flags) != FALSE;
}

bool MoveWindowNoRedraw(HWND window, const RECT& rect) {
  return MoveWindowEx(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      false);
}
