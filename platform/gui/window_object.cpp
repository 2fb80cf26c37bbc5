/*
 * Stores the object pointer as a named window property and mirrors the handle in hwnd_, so each
 * side can find the other.
 */
#include "platform/gui/window_object.h"

namespace wingui {
namespace {
const wchar_t kObjectProperty[] = L"Verbalynx.WindowObject";
}

WindowObject::~WindowObject() { Unbind(); }

WindowObject* WindowObject::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  return static_cast<WindowObject*>(::GetPropW(hwnd, kObjectProperty));
}

bool WindowObject::Bind(HWND hwnd) {
  WindowObject* bound = FromHandle(hwnd);
  // Binding the same object again is accepted, but another object's binding is never replaced.
  if (bound && bound != this) return false;
  if (!bound && !::SetPropW(hwnd, kObjectProperty, this)) return false;
  hwnd_ = hwnd;
  return true;
}

void WindowObject::Unbind() {
  if (!hwnd_) return;
  // The property is removed only if it still points to this object.
  if (FromHandle(hwnd_) == this) ::RemovePropW(hwnd_, kObjectProperty);
  hwnd_ = nullptr;
}

}  // namespace wingui
