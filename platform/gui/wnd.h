// Message handling shared by windows, dialogs and subclassed controls: one
// virtual message procedure that cracks common messages into typed handlers,
// and reflection of child notifications back to the child's object.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "platform/gui/window_object.h"

namespace wingui {

class Wnd : public WindowObject {
 public:
  // Handles one message. Returns true when handled, with the answer in
  // result; otherwise the default processing of the window kind runs. The
  // base cracks common messages into the typed handlers below, then offers
  // unhandled child notifications to the child's object.
  virtual bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);

  // Called after the window's last message (WM_NCDESTROY), once the object
  // is no longer bound to it.
  virtual void OnFinalMessage(HWND hwnd) {}

  bool OnReflectedMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

  // Conveniences on the bound window.
  LRESULT SendMsg(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return ::SendMessageW(hwnd(), msg, wparam, lparam);
  }
  bool PostMsg(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return ::PostMessageW(hwnd(), msg, wparam, lparam) != FALSE;
  }
  bool SetTimer(UINT_PTR id, UINT milliseconds) const {
    return ::SetTimer(hwnd(), id, milliseconds, nullptr) != 0;
  }
  bool KillTimer(UINT_PTR id) const { return ::KillTimer(hwnd(), id) != FALSE; }
  bool IsWindow() const { return hwnd() && ::IsWindow(hwnd()); }

 protected:
  // The window kind's default processing (DefWindowProcW, the superclass's
  // procedure, DefSubclassProc, or nothing for dialogs).
  virtual LRESULT DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam) = 0;

  // Inside a typed handler: false passes the message on to default processing.
  void SetHandled(bool handled) { handled_ = handled; }

  // Typed handlers. Each default passes the message on.
  virtual LRESULT OnCreate(CREATESTRUCTW& create) { return Unhandled(); }
  virtual void OnDestroy() { Unhandled(); }
  virtual void OnClose() { Unhandled(); }
  virtual void OnSize(UINT type, int width, int height) { Unhandled(); }
  virtual void OnMove(int x, int y) { Unhandled(); }
  virtual void OnCommand(UINT code, UINT id, HWND control) { Unhandled(); }
  virtual LRESULT OnNotify(int id, NMHDR& header) { return Unhandled(); }
  virtual void OnTimer(UINT_PTR id) { Unhandled(); }
  virtual void OnPaint() { Unhandled(); }
  virtual LRESULT OnEraseBackground(HDC dc) { return Unhandled(); }
  virtual void OnGetMinMaxInfo(MINMAXINFO& info) { Unhandled(); }
  virtual void OnDrawItem(UINT id, DRAWITEMSTRUCT& item) { Unhandled(); }
  virtual void OnMeasureItem(UINT id, MEASUREITEMSTRUCT& item) { Unhandled(); }
  virtual void OnContextMenu(HWND window, POINT screen) { Unhandled(); }
  virtual void OnKeyDown(UINT key, LPARAM flags) { Unhandled(); }
  virtual void OnChar(UINT ch, LPARAM flags) { Unhandled(); }
  virtual void OnMouseMove(UINT keys, POINT client) { Unhandled(); }
  virtual void OnLButtonDown(UINT keys, POINT client) { Unhandled(); }
  virtual void OnLButtonUp(UINT keys, POINT client) { Unhandled(); }
  virtual void OnRButtonUp(UINT keys, POINT client) { Unhandled(); }
  virtual void OnSetFocus(HWND previous) { Unhandled(); }
  virtual void OnKillFocus(HWND next) { Unhandled(); }
  virtual void OnShowWindow(bool show, UINT reason) { Unhandled(); }
  virtual void OnActivate(UINT state, HWND other) { Unhandled(); }
  virtual void OnSysCommand(UINT command, LPARAM lparam) { Unhandled(); }
  virtual void OnHotKey(int id, UINT modifiers, UINT key) { Unhandled(); }
  virtual LRESULT OnQueryEndSession(LPARAM reason) { return Unhandled(); }
  virtual LRESULT OnCtlColor(UINT msg, HDC dc, HWND control) { return Unhandled(); }

  // The same notifications as seen by the child when its parent reflects them.
  virtual void OnReflectedCommand(UINT code, UINT id) { Unhandled(); }
  virtual LRESULT OnReflectedNotify(NMHDR& header) { return Unhandled(); }
  virtual void OnReflectedDrawItem(DRAWITEMSTRUCT& item) { Unhandled(); }
  virtual void OnReflectedMeasureItem(MEASUREITEMSTRUCT& item) { Unhandled(); }

 private:
  LRESULT Unhandled() {
    handled_ = false;
    return 0;
  }
  // False when the message has no typed handler.
  bool Crack(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);
  bool ReflectToChild(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);

  bool handled_ = false;
};

}  // namespace wingui
