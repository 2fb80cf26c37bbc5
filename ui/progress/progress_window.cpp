/*
 * Runs the busy bar as a popup that trails the cursor or as a child of another window. Creation
 * starts a timer, each tick invalidates the window, and the paint that follows advances the sweep
 * by one step. Both kinds share the window class and the handlers, and kind_ decides whether the
 * cursor is followed.
 */
#include "ui/progress/progress_window.h"

#include "platform/gui/module.h"
#include "platform/gui/window_util.h"

namespace windows {
namespace {

int CursorHeight() {
  // Asked for once and kept for the life of the process.
  static const int height = ::GetSystemMetrics(SM_CYCURSOR);
  return height;
}

}  // namespace

POINT ProgressWindowCommon::PopupPositionForCursor(POINT cursor) {
  // With a cursor 32 pixels high at y = 200, the popup starts at 233.
  return POINT{cursor.x, cursor.y + CursorHeight() + 1};
}

bool ProgressWindowCommon::RegisterClass() {
  wingui::WindowClassInfo info;
  info.name = kProgressWindowClass;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  return wingui::RegisterWindowClass(info);
}

bool ProgressWindowCommon::CreatePopup() {
  // An existing window counts as success here, while CreateChild refuses to make a second one.
  if (IsWindow()) return true;
  if (!RegisterClass()) return false;
  wingui::CreateArgs args;
  args.className = kProgressWindowClass;
  args.style = WS_POPUP;
  // WS_EX_NOACTIVATE keeps the popup from taking the focus when clicked, and WS_EX_TOOLWINDOW
  // keeps it off the taskbar.
  args.exStyle = WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  args.x = 0;
  args.y = 0;
  args.width = kProgressPopupWidth;
  args.height = kProgressPopupHeight;
  return Window::Create(args) != nullptr;
}

bool ProgressWindowCommon::CreateChild(HWND parent, const RECT& rect, UINT id) {
  if (IsWindow() || !RegisterClass()) return false;
  wingui::CreateArgs args;
  args.className = kProgressWindowClass;
  args.parent = parent;
  args.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  args.x = rect.left;
  args.y = rect.top;
  args.width = rect.right - rect.left;
  args.height = rect.bottom - rect.top;
  args.idOrMenu = id;
  return Window::Create(args) != nullptr;
}

void ProgressWindowCommon::FollowCursor(HWND insertAfter, UINT flags) {
  POINT cursor;
  if (!::GetCursorPos(&cursor)) return;
  POINT at = PopupPositionForCursor(cursor);
  ::SetWindowPos(hwnd(), insertAfter, at.x, at.y, 0, 0,
                 SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE | flags);
}

LRESULT ProgressWindowCommon::OnCreate(CREATESTRUCTW&) {
  sweep_ = ui::ProgressSweep();
  SetTimer(kProgressTimer, kProgressInterval);
  if (kind_ == kProgressPopup) {
    ::SetLayeredWindowAttributes(hwnd(), 0, kProgressPopupOpacity, LWA_ALPHA);
    // The popup is created without WS_VISIBLE and shown here, once its opacity is set and it is
    // beside the cursor, so it does not flash at 0, 0.
    FollowCursor(nullptr, SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  return 0;
}

void ProgressWindowCommon::OnTimer(UINT_PTR id) {
  if (id != kProgressTimer) {
    SetHandled(false);
    return;
  }
  // Asks for the topmost place again on each tick, in case another topmost window has come in
  // front.
  if (kind_ == kProgressPopup) FollowCursor(HWND_TOPMOST, SWP_NOSENDCHANGING);
  ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void ProgressWindowCommon::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd(), &paint);
  if (!dc) return;
  RECT client = wingui::GetClientRect(hwnd());
  // The step is taken here and not in the timer, so a repaint for other reasons moves the bar on
  // as well. The sweep covers the client area, which is why the timer asks for no background
  // erase.
  sweep_.Step(client.right);
  sweep_.Paint(dc, client, color1_, color2_);
  ::EndPaint(hwnd(), &paint);
}

void ProgressWindowCommon::OnDestroy() {
  KillTimer(kProgressTimer);
  SetHandled(false);
}

}  // namespace windows
