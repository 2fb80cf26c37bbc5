// Mixed into the popup windows: notices when the pointer comes over the
// window (WM_HOVER_START, posted to the window itself) and when it has left
// (WM_MOUSELEAVE, posted once by a leave check that polls the cursor). The
// mix-in only watches; it never handles a message.
#pragma once

#include <windows.h>

#include "foundation/window_messages.h"

namespace ui {

constexpr UINT_PTR kHoverLeaveTimer = 7800;
constexpr UINT kHoverLeaveInterval = 100;

// (Re)starts the leave check on the window.
void StartHoverLeaveTimer(HWND window);
// The leave check's timer procedure: once the cursor is outside the window
// rectangle it stops the timer and posts WM_MOUSELEAVE.
void CALLBACK HoverLeaveTimerProc(HWND window, UINT msg, UINT_PTR id, DWORD time);

template <class T>
class WindowHover {
 public:
  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT&) {
    switch (msg) {
      case WM_SETCURSOR:
        if (sizingOrMoving_) {
          hovering_ = true;
        } else if (!hovering_) {
          hovering_ = true;
          ::PostMessageW(hwnd, WM_HOVER_START, wparam, lparam);
          StartHoverLeaveTimer(hwnd);
        }
        break;
      case WM_ENTERSIZEMOVE:
        sizingOrMoving_ = true;
        break;
      case WM_EXITSIZEMOVE:
        sizingOrMoving_ = false;
        StartHoverLeaveTimer(hwnd);
        break;
      case WM_MOUSELEAVE:
        hovering_ = false;
        break;
      case WM_DESTROY:
        hovering_ = false;
        sizingOrMoving_ = false;
        break;
      default:
        break;
    }
    return false;
  }

  void StartLeaveTimer() { StartHoverLeaveTimer(static_cast<T*>(this)->hwnd()); }
  // A window being sized or moved counts as hovered: the pointer is on its frame.
  bool IsHovering() const { return hovering_ || sizingOrMoving_; }

 private:
  bool hovering_ = false;
  bool sizingOrMoving_ = false;
};

}  // namespace ui
