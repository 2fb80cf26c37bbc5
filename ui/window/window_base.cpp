#include "ui/window/window_base.h"

#include "foundation/system/icons.h"
#include "platform/gui/module.h"
#include "resources/resource.h"

namespace windows {

HWND CreateHiddenOwnerWindow() {
  HWND owner = ::CreateWindowExW(0, L"Static", nullptr, 0, 0, 0, 0, 0, nullptr, nullptr,
                                 wingui::GetModuleInstance(), nullptr);
  if (!owner) return nullptr;
  // The icon is shared by the system and outlives the owner.
  if (HICON icon = LoadIconById(IDI_MAIN, 32))
    ::SendMessageW(owner, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  return owner;
}

}  // namespace windows
