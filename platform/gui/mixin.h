// Mix-ins are templates over the owning window that see its messages before
// its own handlers. Each has
//   bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&);
// and the owner chains them, in order, from its ProcessMessage:
//   if (wingui::ChainMixins<TopmostWindow<Me>, WindowHover<Me>>(*this, msg, wp, lp, r))
//     return true;
// The first mix-in that handles the message stops the chain.
#pragma once

#include <windows.h>

namespace wingui {

template <class... Mixins, class Owner>
bool ChainMixins(Owner& owner, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  return (
      static_cast<Mixins&>(owner).ProcessWindowMessage(owner.hwnd(), msg, wparam, lparam, result) ||
      ...);
}

}  // namespace wingui
