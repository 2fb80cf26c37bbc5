/*
 * Saves a window's styles and rectangle, strips its frame and stretches it over the nearest
 * monitor, then puts the saved values back. They belong to the window that was switched on, so the
 * same window must be set when switching off.
 */
#include "foundation/system/full_screen_toggle.h"

void FullScreenToggle::SetFullScreen(bool on) {
  if (on == fullScreen_ || !window_) return;
  RECT target;
  if (on) {
    savedStyle_ = ::GetWindowLongPtrW(window_, GWL_STYLE);
    savedExStyle_ = ::GetWindowLongPtrW(window_, GWL_EXSTYLE);
    ::GetWindowRect(window_, &savedRect_);
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    // Nothing on the window has changed yet, so returning here leaves it and fullScreen_ as they
    // were.
    if (!::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &info)) return;
    ::SetWindowLongPtrW(window_, GWL_STYLE, savedStyle_ & ~(WS_CAPTION | WS_THICKFRAME));
    ::SetWindowLongPtrW(window_, GWL_EXSTYLE,
                        savedExStyle_ & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE |
                                          WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    // rcMonitor includes the taskbar's area, which rcWork would leave out.
    target = info.rcMonitor;
  } else {
    ::SetWindowLongPtrW(window_, GWL_STYLE, savedStyle_);
    ::SetWindowLongPtrW(window_, GWL_EXSTYLE, savedExStyle_);
    target = savedRect_;
  }
  // The styles must be set by now: SWP_FRAMECHANGED below makes the window recompute its frame
  // from them.
  fullScreen_ = on;
  ::SetWindowPos(window_, nullptr, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
