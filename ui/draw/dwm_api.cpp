/*
 * Binds three functions of the library by name at run time, so a system that lacks the library or
 * one of them leaves a null pointer here and the program still starts. Both queries test their
 * pointer before the call.
 */
#include "ui/draw/dwm_api.h"

namespace ui {
namespace {

constexpr DWORD kExtendedFrameBounds = 9;

template <class Fn>
Fn Find(HMODULE module, const char* name) {
  // The step through void* keeps compilers quiet about casting between unlike function pointer
  // types.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

DwmApi& DwmApi::Instance() {
  static DwmApi api(L"dwmapi.dll");
  return api;
}

DwmApi::DwmApi(const wchar_t* moduleName) { Load(moduleName); }

void DwmApi::Load(const wchar_t* moduleName) {
  module_.reset(::LoadLibraryW(moduleName));
  if (!module_) return;
  isCompositionEnabled_ = Find<IsCompositionEnabledFn>(module_.get(), "DwmIsCompositionEnabled");
  getWindowAttribute_ = Find<GetWindowAttributeFn>(module_.get(), "DwmGetWindowAttribute");
  setWindowAttribute_ = Find<SetWindowAttributeFn>(module_.get(), "DwmSetWindowAttribute");
}

bool DwmApi::IsCompositionEnabled() const {
  if (!isCompositionEnabled_) return false;
  BOOL enabled = FALSE;
  // Two separate answers: the call can succeed and still report that composition is off.
  return SUCCEEDED(isCompositionEnabled_(&enabled)) && enabled;
}

bool DwmApi::GetExtendedFrameBounds(HWND window, RECT& rect) const {
  if (!getWindowAttribute_) return true;
  return SUCCEEDED(getWindowAttribute_(window, kExtendedFrameBounds, &rect, sizeof(rect)));
}

}  // namespace ui
