/*
 * Supplies the window in whose name the clipboard is opened. It is created with its class on the
 * first call of GetClipboardWindow and belongs to the thread that makes that call.
 */
#include "app/capture/clipboard_window.h"

ClipboardWindow::ClipboardWindow() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc = {sizeof(wc)};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClipboardWindowClass;
  atom_ = ::RegisterClassExW(&wc);
  hwnd_ = ::CreateWindowExW(0, kClipboardWindowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            instance, nullptr);
}

ClipboardWindow::~ClipboardWindow() {
  // The window goes first, since a class cannot be unregistered while a window of it exists.
  if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  hwnd_ = nullptr;
  if (atom_) ::UnregisterClassW(MAKEINTATOM(atom_), ::GetModuleHandleW(nullptr));
}

LRESULT CALLBACK ClipboardWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    // Nothing has to be rendered on request: the clipboard functions hand over finished data,
    // never a null handle.
    case WM_DESTROY:
    case WM_RENDERFORMAT:
    case WM_RENDERALLFORMATS:
    case WM_DRAWCLIPBOARD:
    case WM_CHANGECBCHAIN:
      return 0;
    default:
      return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

ClipboardWindow& GetClipboardWindow() {
  static ClipboardWindow window;
  return window;
}
