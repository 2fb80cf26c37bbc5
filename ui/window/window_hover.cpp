/*
 * Polls the cursor on a window timer and turns its departure into a posted WM_MOUSELEAVE.
 */
#include "ui/window/window_hover.h"

namespace ui {

void StartHoverLeaveTimer(HWND window) {
  ::KillTimer(window, kHoverLeaveTimer);
  ::SetTimer(window, kHoverLeaveTimer, kHoverLeaveInterval, HoverLeaveTimerProc);
}

void CALLBACK HoverLeaveTimerProc(HWND window, UINT, UINT_PTR, DWORD) {
  POINT cursor;
  RECT rect;
  // A failed read leaves the timer running, so the next tick retries.
  if (!::GetCursorPos(&cursor) || !::GetWindowRect(window, &rect)) return;
  if (::PtInRect(&rect, cursor)) return;
  ::KillTimer(window, kHoverLeaveTimer);
  ::PostMessageW(window, WM_MOUSELEAVE, 0, 0);
}

}  // namespace ui
