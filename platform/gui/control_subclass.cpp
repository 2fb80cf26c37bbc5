/*
 * Routes an existing control's messages to a program object. Attach binds the object to the handle
 * and then installs the subclass; Detach undoes both. Each message is offered to ProcessMessage
 * first and passed down the subclass chain if that declines it.
 */
#include "platform/gui/control_subclass.h"

#include "platform/gui/comctl_subclass.h"

namespace wingui {

namespace {
constexpr UINT_PTR kSkinSubclassId = 100;
}

ControlSubclass::~ControlSubclass() { Detach(); }

UINT_PTR ControlSubclass::SubclassId() const {
  // The object's address serves as an id distinct from that of other live objects; an address
  // equal to 100 would become 101.
  auto id = reinterpret_cast<UINT_PTR>(this);
  return id == kSkinSubclassId ? id + 1 : id;
}

bool ControlSubclass::Attach(HWND control) {
  if (attached() || !control || !::IsWindow(control)) return false;
  // Binding comes first so that hwnd() is valid for any message arriving once the subclass is in
  // place.
  if (!Bind(control)) return false;
  if (!comctl::SetWindowSubclass(control, SubclassProc, SubclassId(),
                                 reinterpret_cast<DWORD_PTR>(this))) {
    Unbind();
    return false;
  }
  return true;
}

void ControlSubclass::Detach() {
  if (!attached()) return;
  comctl::RemoveWindowSubclass(hwnd(), SubclassProc, SubclassId());
  Unbind();
}

LRESULT ControlSubclass::DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  return comctl::DefSubclassProc(hwnd(), msg, wparam, lparam);
}

LRESULT CALLBACK ControlSubclass::SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                               UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<ControlSubclass*>(data);
  if (msg == WM_NCDESTROY) {
    // Detaching clears hwnd(), so the handle parameter is used from here on. Nothing touches self
    // after OnFinalMessage.
    self->Detach();
    self->OnFinalMessage(hwnd);
    return comctl::DefSubclassProc(hwnd, msg, wparam, lparam);
  }
  LRESULT result = 0;
  if (!self->ProcessMessage(msg, wparam, lparam, result))
    result = comctl::DefSubclassProc(hwnd, msg, wparam, lparam);
  return result;
}

}  // namespace wingui
