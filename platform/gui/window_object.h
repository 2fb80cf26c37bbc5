// The link between a window handle and the program object that handles its
// messages. The object is stored in a window property rather than in
// GWLP_USERDATA, which stays free for the program's own use.
#pragma once

#include <windows.h>

namespace wingui {

// A parent reflects these messages back to the child's object as
// kReflectBase + message, so a control can handle its own notifications.
constexpr UINT kReflectBase = WM_USER + 0x1c00;

class WindowObject {
 public:
  WindowObject() = default;
  WindowObject(const WindowObject&) = delete;
  WindowObject& operator=(const WindowObject&) = delete;
  virtual ~WindowObject();

  HWND hwnd() const { return hwnd_; }

  // The object bound to a window, or null.
  static WindowObject* FromHandle(HWND hwnd);

  // Called by a parent for a notification of this object's window. Returns
  // true when handled, with the answer in result.
  virtual bool OnReflectedMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    return false;
  }

 protected:
  // Binds this object to the window; false when another object is bound.
  bool Bind(HWND hwnd);
  // Removes the binding.
  void Unbind();

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace wingui
