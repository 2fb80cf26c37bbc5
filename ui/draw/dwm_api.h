// The desktop window manager's functions, loaded on first use: the library
// is missing on older systems, and the program must run there too.
#pragma once

#include <windows.h>

#include "platform/win/unique_handle.h"

namespace ui {

class DwmApi {
 public:
  // The process-wide instance, loaded once on first use by any thread.
  static DwmApi& Instance();

  // Loads the library of that name; functions it lacks stay empty.
  explicit DwmApi(const wchar_t* moduleName);
  DwmApi(const DwmApi&) = delete;
  DwmApi& operator=(const DwmApi&) = delete;

  // False without the function.
  bool IsCompositionEnabled() const;
  // The window's bounds without the invisible resize borders. Also true
  // without the function: the rectangle then stays as the caller filled it,
  // normally with the window rectangle.
  bool GetExtendedFrameBounds(HWND window, RECT& rect) const;

 private:
  using IsCompositionEnabledFn = HRESULT(WINAPI*)(BOOL* enabled);
  using GetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
  using SetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);

  void Load(const wchar_t* moduleName);

  platform::Module module_;
  IsCompositionEnabledFn isCompositionEnabled_ = nullptr;
  GetWindowAttributeFn getWindowAttribute_ = nullptr;
  SetWindowAttributeFn setWindowAttribute_ = nullptr;
};

}  // namespace ui
