// A window whose client area answers accessibility with an object of the
// test's own: a name, a value and a state that the test chooses.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

namespace task_testing {

class FakeAccessibleWindow {
 public:
  FakeAccessibleWindow(std::wstring name, std::wstring value, LONG state);
  FakeAccessibleWindow(const FakeAccessibleWindow&) = delete;
  FakeAccessibleWindow& operator=(const FakeAccessibleWindow&) = delete;
  ~FakeAccessibleWindow();

  HWND hwnd() const { return hwnd_; }
  // How often the object was asked for its name or value.
  int reads() const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  IAccessible* object_ = nullptr;
  HWND hwnd_ = nullptr;
};

}  // namespace task_testing
