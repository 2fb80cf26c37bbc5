// A window of a class registered through wingui (or a superclass of a system
// class), handled by one object of a class derived from Window.
#pragma once

#include "platform/gui/module.h"
#include "platform/gui/wnd.h"

namespace wingui {

struct CreateArgs {
  const wchar_t* className = nullptr;
  HWND parent = nullptr;
  const wchar_t* title = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  int width = CW_USEDEFAULT;
  int height = CW_USEDEFAULT;
  // A child's control id, or a top-level window's menu.
  UINT_PTR idOrMenu = 0;
  void* createParam = nullptr;
};

class Window : public Wnd {
 public:
  Window() = default;
  ~Window() override;

  // Creates the window; its messages reach this object from the very first
  // one (WM_GETMINMAXINFO, WM_NCCREATE). Null on failure.
  HWND Create(const CreateArgs& args);
  bool Destroy();

  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

 protected:
  LRESULT DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  WNDPROC superProc_ = nullptr;
};

}  // namespace wingui
