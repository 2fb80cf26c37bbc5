/*
 * Registers a bare window class on first use and returns its name for creating test windows.
 */
#include "tests/foundation/system/test_window.h"

namespace system_tests {

const wchar_t* PlainClass() {
  // The static initializer runs the lambda once per process; registering the same class name again
  // would fail.
  static const wchar_t* name = [] {
    WNDCLASSW info = {};
    info.lpfnWndProc = ::DefWindowProcW;
    info.hInstance = ::GetModuleHandleW(nullptr);
    info.lpszClassName = L"VerbalynxTest_Plain";
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ::RegisterClassW(&info);
    return info.lpszClassName;
  }();
  return name;
}

}  // namespace system_tests
