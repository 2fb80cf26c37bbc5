/*
 * Turns raw window messages into calls of typed handlers and gives child controls a turn at the
 * notifications their parent left alone. ProcessMessage runs Crack, which unpacks wparam and
 * lparam and calls one handler; a handler that lets the message pass clears handled_, which
 * overrides the true from Crack. Only then does ReflectToChild look up the object of the child
 * that sent the notification, and that object runs its own ProcessMessage with the message number
 * shifted by kReflectBase. A false at the end leaves the message to default processing.
 */
#include "platform/gui/wnd.h"

#include <windowsx.h>

namespace wingui {
namespace {

// Each half is sign-extended: left of the primary monitor x can be -5, which LOWORD would turn
// into 65531.
POINT PointFrom(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

// The child window that a reflectable notification comes from, or null.
HWND NotifyingChild(HWND parent, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    // Menu and accelerator commands carry 0 here, which gives null and so no reflection.
    case WM_COMMAND:
      return reinterpret_cast<HWND>(lparam);
    case WM_NOTIFY:
      return lparam ? reinterpret_cast<NMHDR*>(lparam)->hwndFrom : nullptr;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
      // For a menu, hwndItem holds a menu handle and not a window.
      return item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      // This structure names the control only by its id, so the window is looked up among the
      // parent's children.
      return item && item->CtlType != ODT_MENU ? ::GetDlgItem(parent, item->CtlID) : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace

bool Wnd::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // Saved and restored, since a handler may send messages to this window.
  bool outer = handled_;
  // Set before Crack, so a handler counts as having handled the message unless it clears the flag.
  handled_ = true;
  // Crack tells whether a case exists, handled_ whether the handler kept the message. The flag has
  // to be read second, as Crack's handler changes it.
  bool handled = Crack(msg, wparam, lparam, result) && handled_;
  handled_ = outer;
  if (!handled) handled = ReflectToChild(msg, wparam, lparam, result);
  return handled;
}

bool Wnd::ReflectToChild(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  HWND child = NotifyingChild(hwnd(), msg, wparam, lparam);
  if (!child || child == hwnd()) return false;
  WindowObject* object = FromHandle(child);
  if (!object || object == this) return false;
  return object->OnReflectedMessage(msg, wparam, lparam, result);
}

bool Wnd::OnReflectedMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // The shifted number reaches the kReflectBase cases of Crack. It is none of the numbers
  // NotifyingChild knows, so a declined reflection ends here and is not reflected again.
  return ProcessMessage(kReflectBase + msg, wparam, lparam, result);
}

// Handlers without a return value leave result as the caller set it, except in the draw and
// measure cases, which answer TRUE.
bool Wnd::Crack(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_CREATE:
      result = OnCreate(*reinterpret_cast<CREATESTRUCTW*>(lparam));
      return true;
    case WM_DESTROY:
      OnDestroy();
      return true;
    case WM_CLOSE:
      OnClose();
      return true;
    case WM_SIZE:
      OnSize(static_cast<UINT>(wparam), LOWORD(lparam), HIWORD(lparam));
      return true;
    case WM_MOVE:
      OnMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return true;
    case WM_COMMAND:
      OnCommand(HIWORD(wparam), LOWORD(wparam), reinterpret_cast<HWND>(lparam));
      return true;
    case WM_NOTIFY:
      result = OnNotify(static_cast<int>(wparam), *reinterpret_cast<NMHDR*>(lparam));
      return true;
    case WM_TIMER:
      OnTimer(wparam);
      return true;
    case WM_PAINT:
      OnPaint();
      return true;
    case WM_ERASEBKGND:
      result = OnEraseBackground(reinterpret_cast<HDC>(wparam));
      return true;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lparam));
      return true;
    case WM_DRAWITEM:
      OnDrawItem(static_cast<UINT>(wparam), *reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
      result = TRUE;
      return true;
    case WM_MEASUREITEM:
      OnMeasureItem(static_cast<UINT>(wparam), *reinterpret_cast<MEASUREITEMSTRUCT*>(lparam));
      result = TRUE;
      return true;
    case WM_CONTEXTMENU:
      // A menu opened from the keyboard arrives as the point (-1, -1), so handlers must choose a
      // position themselves then.
      OnContextMenu(reinterpret_cast<HWND>(wparam), PointFrom(lparam));
      return true;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wparam), lparam);
      return true;
    case WM_CHAR:
      OnChar(static_cast<UINT>(wparam), lparam);
      return true;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wparam), PointFrom(lparam));
      return true;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wparam), PointFrom(lparam));
      return true;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wparam), PointFrom(lparam));
      return true;
    case WM_RBUTTONUP:
      OnRButtonUp(static_cast<UINT>(wparam), PointFrom(lparam));
      return true;
    case WM_SETFOCUS:
      OnSetFocus(reinterpret_cast<HWND>(wparam));
      return true;
    case WM_KILLFOCUS:
      OnKillFocus(reinterpret_cast<HWND>(wparam));
      return true;
    case WM_SHOWWINDOW:
      OnShowWindow(wparam != 0, static_cast<UINT>(lparam));
      return true;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam), reinterpret_cast<HWND>(lparam));
      return true;
    case WM_SYSCOMMAND:
      OnSysCommand(static_cast<UINT>(wparam), lparam);
      return true;
    case WM_HOTKEY:
      OnHotKey(static_cast<int>(wparam), LOWORD(lparam), HIWORD(lparam));
      return true;
    case WM_QUERYENDSESSION:
      // The default handler's 0 would refuse the end of the session, but it also clears handled_,
      // so default processing gives the answer.
      result = OnQueryEndSession(lparam);
      return true;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      result = OnCtlColor(msg, reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam));
      return true;
    case kReflectBase + WM_COMMAND:
      OnReflectedCommand(HIWORD(wparam), LOWORD(wparam));
      return true;
    case kReflectBase + WM_NOTIFY:
      result = OnReflectedNotify(*reinterpret_cast<NMHDR*>(lparam));
      return true;
    case kReflectBase + WM_DRAWITEM:
      OnReflectedDrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
      result = TRUE;
      return true;
    case kReflectBase + WM_MEASUREITEM:
      OnReflectedMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam));
      result = TRUE;
      return true;
    default:
      return false;
  }
}

}  // namespace wingui
