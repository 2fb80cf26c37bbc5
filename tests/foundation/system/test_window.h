// Plain windows of the test process, destroyed with their owner.
#pragma once

#include <windows.h>

namespace system_tests {

class TestWindow {
 public:
  TestWindow(const wchar_t* className, DWORD style, DWORD exStyle, RECT rect, HWND parent = nullptr)
      : window_(::CreateWindowExW(exStyle, className, L"", style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr)) {}
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow() {
    if (window_ && ::IsWindow(window_)) ::DestroyWindow(window_);
  }
  HWND get() const { return window_; }

 private:
  HWND window_;
};

// A top-level class of our own that does nothing but the defaults.
const wchar_t* PlainClass();

}  // namespace system_tests
