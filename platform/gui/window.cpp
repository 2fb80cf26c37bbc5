/*
 * Creates windows and dispatches their messages to Window objects. Create leaves the object in a
 * CreationHook, and StaticWndProc binds it on the window's first message; from then on the window
 * property leads to it. Messages that ProcessMessage declines go to the superclass procedure, if
 * there is one, or to DefWindowProcW.
 */
#include "platform/gui/window.h"

#include "platform/gui/creation_hook.h"

namespace wingui {

Window::~Window() = default;

HWND Window::Create(const CreateArgs& args) {
  if (hwnd()) return nullptr;
  // Looked up before creation, because messages sent during CreateWindowExW can already reach
  // DefaultProc.
  superProc_ = GetSuperclassProc(args.className);
  CreationHook hook(this);
  HWND created = ::CreateWindowExW(
      args.exStyle, args.className, args.title, args.style, args.x, args.y, args.width, args.height,
      args.parent, reinterpret_cast<HMENU>(args.idOrMenu), GetModuleInstance(), args.createParam);
  return created;
}

bool Window::Destroy() { return hwnd() && ::DestroyWindow(hwnd()); }

LRESULT Window::DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (superProc_) return ::CallWindowProcW(superProc_, hwnd(), msg, wparam, lparam);
  return ::DefWindowProcW(hwnd(), msg, wparam, lparam);
}

LRESULT CALLBACK Window::StaticWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* self = static_cast<Window*>(FromHandle(hwnd));
  if (!self) {
    self = static_cast<Window*>(CreationHook::Take());
    if (self && !self->Bind(hwnd)) self = nullptr;
  }
  if (!self) {
    // A window of one of our classes that no object claimed.
    wchar_t name[260] = {};
    ::GetClassNameW(hwnd, name, 260);
    // A superclassed control without an object still behaves like the system control it copies.
    if (WNDPROC super = GetSuperclassProc(name))
      return ::CallWindowProcW(super, hwnd, msg, wparam, lparam);
    return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  LRESULT result = 0;
  if (!self->ProcessMessage(msg, wparam, lparam, result))
    result = self->DefaultProc(msg, wparam, lparam);
  if (msg == WM_NCDESTROY) {
    // The binding must outlast DefaultProc, which needs hwnd() to pass WM_NCDESTROY on. After
    // OnFinalMessage only the local result is read.
    self->Unbind();
    self->OnFinalMessage(hwnd);
  }
  return result;
}

}  // namespace wingui
