/*
 * Registers the program's window class with the default window procedure and creates a hidden
 * window of it, so code that looks for a running instance finds one. Posted commands stay in the
 * creating thread's queue until PostedCommands takes them out.
 */
#include "tests/app/fake_first_instance.h"

#include "app/application_window.h"

namespace app_tests {

FakeFirstInstance::FakeFirstInstance(bool withMutex, bool withWindow) {
  if (withMutex) mutex_ = std::make_unique<InstanceMutex>();
  if (!withWindow) return;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = windows::kApplicationWindowClass;
  ::RegisterClassW(&wc);
  hwnd_ = ::CreateWindowExW(0, windows::kApplicationWindowClass, nullptr, 0, 0, 0, 0, 0, nullptr,
                            nullptr, wc.hInstance, nullptr);
}

FakeFirstInstance::~FakeFirstInstance() {
  if (hwnd_) ::DestroyWindow(hwnd_);
  ::UnregisterClassW(windows::kApplicationWindowClass, ::GetModuleHandleW(nullptr));
}

std::vector<WPARAM> FakeFirstInstance::PostedCommands() const {
  std::vector<WPARAM> commands;
  MSG msg;
  // Messages are removed, so a second call returns only newer commands.
  while (::PeekMessageW(&msg, hwnd_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
    commands.push_back(msg.wParam);
  return commands;
}

}  // namespace app_tests
