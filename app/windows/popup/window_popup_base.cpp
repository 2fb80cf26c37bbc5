/*
 * Creates, shows and closes the layered window that the popups share. Create has to succeed before
 * ShowAt has any effect; ShowAt places the window and then sets auto-hide. After that the message
 * handler drives it: hovering stops the timer and makes the window opaque, leaving restarts the
 * timer, and each tick decides whether to close. The request window is asked on each tick whether
 * the worker is idle.
 */
#include "app/windows/popup/window_popup_base.h"

#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/mixin.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "ui/draw/dpi.h"
#include "ui/window/window_placement.h"

namespace windows {
namespace {

constexpr int kCursorOffsetDesign = 16;
// One value for all popups, rescaled by each constructor. It serves both as the distance for
// placing a popup and as the tolerance in OnAutoHideTimer.
int cursorOffset = kCursorOffsetDesign;

bool RegisterPopupClass() {
  wingui::WindowClassInfo info;
  info.name = kPopupWindowClass;
  // The popups cast a shadow, and the translation popup takes double clicks
  // on its caption.
  info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_DROPSHADOW;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  return wingui::RegisterWindowClass(info);
}

}  // namespace

WindowPopupBase::WindowPopupBase() { cursorOffset = ui::ScaleForDpi(kCursorOffsetDesign); }

// A derived part is already gone here and its message handler no longer sees WM_DESTROY, so a
// derived class that needs that message must call Close in its own destructor.
WindowPopupBase::~WindowPopupBase() { Close(); }

int WindowPopupBase::CursorOffset() { return cursorOffset; }

bool WindowPopupBase::Create(HWND requestWindow, DWORD extraExStyle) {
  // Stored even when the window already exists, so a reused popup talks to the latest request
  // window.
  requestWindow_ = requestWindow;
  if (IsWindow()) return true;
  if (!RegisterPopupClass()) return false;
  wingui::CreateArgs args;
  args.className = kPopupWindowClass;
  args.style = WS_POPUP;
  args.exStyle = WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | extraExStyle;
  Window::Create(args);
  return IsWindow();
}

void WindowPopupBase::ShowAt(std::optional<POINT> point, bool keepWithoutAutoHide) {
  if (!IsWindow()) return;
  POINT at{};
  if (point) {
    at = *point;
  } else if (!GetNormalWindowPosition(hwnd(), at)) {
    RECT rect = wingui::GetWindowRect(hwnd());
    at = POINT{rect.left, rect.top};
  }
  // Invisible until placed and painted, so nothing half-drawn flashes up.
  SetAlpha(0);
  int x = at.x, y = at.y;
  FitToWorkArea(hwnd(), x, y);
  ::SetWindowPos(hwnd(), HWND_TOPMOST, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW);
  SetAlpha(GetOptions().transparency);
  // A window kept without auto-hide must count as pinned even when an
  // earlier show of this object had switched auto-hide on.
  SetAutoHide(!keepWithoutAutoHide);
}

void WindowPopupBase::SetAutoHide(bool on) {
  autoHide_ = on;
  if (!IsWindow()) return;
  KillTimer(kAutoHideTimer);
  if (on) StartAutoHideTimer();
}

bool WindowPopupBase::IsPinned() const {
  return IsWindow() && ::IsWindowVisible(hwnd()) && !autoHide_;
}

void WindowPopupBase::Close() {
  if (IsWindow()) Destroy();
}

void WindowPopupBase::SetAlpha(BYTE alpha) {
  ::SetLayeredWindowAttributes(hwnd(), 0, alpha, LWA_ALPHA);
}

void WindowPopupBase::StartAutoHideTimer() {
  // The delay is in seconds, so 5 becomes 5000 ms. With zero or less no timer starts and the
  // window does not close by itself.
  if (autoHideDelay_ > 0) SetTimer(kAutoHideTimer, static_cast<UINT>(autoHideDelay_) * 1000);
}

bool WindowPopupBase::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (wingui::ChainMixins<ui::WindowHover<WindowPopupBase>>(*this, msg, wparam, lparam, result))
    return true;
  switch (msg) {
    case WM_DESTROY:
      KillTimer(kAutoHideTimer);
      break;
    case WM_HOVER_START:
      if (autoHide_) KillTimer(kAutoHideTimer);
      SetAlpha(255);
      OnHoverStart();
      return true;
    case WM_MOUSELEAVE:
      OnHoverEnd();
      if (autoHide_) StartAutoHideTimer();
      SetAlpha(GetOptions().transparency);
      return true;
    // The timer id is not examined, so a derived class with a timer of its own must handle that
    // message before passing it on.
    case WM_TIMER:
      OnAutoHideTimer();
      result = 0;
      return true;
    default:
      break;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

// An early return leaves the timer running, so the conditions are tested again one full delay
// later.
void WindowPopupBase::OnAutoHideTimer() {
  const bool idle = ::SendMessageW(requestWindow_, WM_QUERY_IDLE, 0, 0) != 0;
  if (IsHovering() || IsMenuUnderCursor() || !idle) return;
  POINT cursor;
  if (!::GetCursorPos(&cursor)) return;
  RECT around = wingui::GetWindowRect(hwnd());
  ::InflateRect(&around, cursorOffset, cursorOffset);
  // With an offset of 16, a window spanning x 100 to 300 is kept open by a pointer from 84 to 315.
  if (::PtInRect(&around, cursor)) return;
  KillTimer(kAutoHideTimer);
  Close();
}

bool GetPopupPointNearCursor(POINT& point, bool above) {
  POINT cursor;
  if (!::GetCursorPos(&cursor)) return false;
  // With an offset of 16 the shift is 17, or 15 for above. At 17 a pointer that never moves lies
  // one pixel outside the tolerance zone and does not hold the popup open.
  const int shift = WindowPopupBase::CursorOffset() + (above ? -1 : 1);
  point = POINT{cursor.x + shift, cursor.y + shift};
  return true;
}

bool IsMenuUnderCursor() {
  POINT cursor;
  if (!::GetCursorPos(&cursor)) return false;
  HWND under = ::WindowFromPoint(cursor);
  // "#32768" is the system's window class for menus.
  return under && wingui::HasClassName(under, L"#32768");
}

}  // namespace windows
