/*
 * Captures a window's placement into a caller-held WINDOWPLACEMENT and applies it later, with one
 * extra flag bit carrying the topmost state between the two. Separate helpers clamp a point to a
 * monitor's work area and read or set position and size. Nothing is kept here between calls, and
 * failures come back as false.
 */
#include "ui/window/window_placement.h"

#include "foundation/system/window_functions.h"
#include "platform/gui/window_util.h"

bool SaveWindowPlacement(HWND window, WINDOWPLACEMENT& placement) {
  placement = {};
  placement.length = sizeof(WINDOWPLACEMENT);
  if (!window || !::GetWindowPlacement(window, &placement)) return false;
  if (::IsIconic(window)) placement.showCmd = SW_SHOW;
  if (IsTopmost(window)) placement.flags = kPlacementTopmostFlag;
  return true;
}

namespace {

// A window that must leave the focus where it is (no-activate style) gets
// the show commands that don't activate.
UINT NonActivatingShowCommand(UINT command) {
  switch (command) {
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
      return SW_SHOWNOACTIVATE;
    case SW_SHOW:
      return SW_SHOWNA;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      return SW_SHOWMINNOACTIVE;
    default:
      return command;
  }
}

}  // namespace

bool RestoreWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  if (!placement) return false;
  if (placement->length != sizeof(WINDOWPLACEMENT)) {
    wingui::CenterWindow(window);
    return false;
  }
  // Set ahead of the maximized branch so that both paths get it; a clear bit leaves the window's
  // present topmost style unchanged.
  if (placement->flags & kPlacementTopmostFlag) SetTopmost(window, true);
  const bool noActivate = (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0;
  if (placement->showCmd == SW_SHOWMAXIMIZED && !noActivate) {
    ::ShowWindow(window, SW_SHOWMAXIMIZED);
    return true;
  }
  // The topmost bit is ours; the platform gets only the flags it knows.
  WINDOWPLACEMENT applied = *placement;
  applied.flags &= ~kPlacementTopmostFlag;
  // A stored SW_SHOWMAXIMIZED gets here too and becomes SW_SHOWNOACTIVATE, so such a window
  // returns at its normal rectangle.
  if (noActivate) applied.showCmd = NonActivatingShowCommand(applied.showCmd);
  return ::SetWindowPlacement(window, &applied) != FALSE;
}

bool FitToWorkArea(HWND window, int& x, int& y) {
  RECT rect;
  if (!window || !::GetWindowRect(window, &rect)) return false;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // The requested point picks the monitor, so a window can be sent to another one.
  HMONITOR monitor = ::MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (!monitor || !::GetMonitorInfoW(monitor, &info)) return false;
  const RECT& work = info.rcWork;
  // The left edge is tested last and wins: on a 0..1920 work area, x 1600 with width 500 becomes
  // 1420, while width 2000 gives -80 and then 0.
  if (x + width > work.right) x = work.right - width;
  if (x < work.left) x = work.left;
  if (y + height > work.bottom) y = work.bottom - height;
  if (y < work.top) y = work.top;
  return true;
}

bool MoveWindowClamped(HWND window, int x, int y, HWND insertAfter, UINT flags) {
  // If clamping fails, the move goes ahead with the point as given.
  FitToWorkArea(window, x, y);
  return ::SetWindowPos(window, insertAfter, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | flags) !=
         FALSE;
}

bool GetNormalWindowPosition(HWND window, POINT& position) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  if (!window || !::GetWindowPlacement(window, &placement)) return false;
  position = {placement.rcNormalPosition.left, placement.rcNormalPosition.top};
  return true;
}

bool GetWindowSize(HWND window, int& width, int& height) {
  RECT rect;
  if (!window || !::GetWindowRect(window, &rect)) return false;
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
  return true;
}

bool SetWindowSize(HWND window, int width, int height) {
  // The zero position is ignored because of SWP_NOMOVE.
  return ::SetWindowPos(window, nullptr, 0, 0, width, height,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}
