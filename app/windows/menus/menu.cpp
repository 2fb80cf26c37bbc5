/*
 * Wraps a popup menu that is either the first submenu of a loaded resource or built in code. The
 * item methods work on popup_, so Load or Create has to succeed first; loaded_ is set only for a
 * resource and tells Destroy which handle to free. After Destroy the object can be filled again.
 */
#include "app/windows/menus/menu.h"

namespace windows {

Menu::~Menu() { Destroy(); }

bool Menu::Load(UINT resourceId) {
  // A menu already loaded is kept whatever id is passed; only Destroy makes room for another.
  if (!loaded_) {
    loaded_ = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId));
    if (loaded_) popup_ = ::GetSubMenu(loaded_, 0);
  }
  return popup_ != nullptr;
}

bool Menu::Create() {
  if (!popup_) popup_ = ::CreatePopupMenu();
  return popup_ != nullptr;
}

void Menu::Destroy() {
  if (loaded_) {
    // The popup is a submenu of the loaded menu and goes with it.
    ::DestroyMenu(loaded_);
    loaded_ = nullptr;
    popup_ = nullptr;
  } else if (popup_) {
    ::DestroyMenu(popup_);
    popup_ = nullptr;
  }
}

void Menu::SetItemText(HMENU menu, UINT item, const std::wstring& text, bool byPosition) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING;
  // With no text buffer given, this copies nothing and serves as the test that the item exists.
  if (!::GetMenuItemInfoW(menu, item, byPosition, &info)) return;
  // The cast only satisfies the structure's type: setting the item copies the text and does not
  // write to it.
  info.dwTypeData = const_cast<wchar_t*>(text.c_str());
  info.cch = static_cast<UINT>(text.size());
  ::SetMenuItemInfoW(menu, item, byPosition, &info);
}

bool Menu::AppendItem(UINT id, const std::wstring& text, bool enabled, bool checked) {
  UINT flags = MF_STRING;
  if (!enabled) flags |= MF_GRAYED;
  if (checked) flags |= MF_CHECKED;
  return ::AppendMenuW(popup_, flags, id, text.c_str()) != FALSE;
}

bool Menu::AppendSeparator() { return ::AppendMenuW(popup_, MF_SEPARATOR, 0, nullptr) != FALSE; }

bool Menu::CheckItem(UINT id, bool checked) {
  const DWORD before =
      ::CheckMenuItem(popup_, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  // A missing item gives -1, which has all bits set and would pass for checked without the first
  // test.
  return before != static_cast<DWORD>(-1) && (before & MF_CHECKED) != 0;
}

bool Menu::CheckRadioItem(UINT first, UINT last, UINT id) {
  return ::CheckMenuRadioItem(popup_, first, last, id, MF_BYCOMMAND) != FALSE;
}

bool Menu::EnableItem(UINT id, bool enabled) {
  // The call returns the previous state, where 0 means enabled, so only -1 is a failure.
  return ::EnableMenuItem(popup_, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)) !=
         static_cast<BOOL>(-1);
}

bool Menu::RemoveItem(UINT id) { return ::RemoveMenu(popup_, id, MF_BYCOMMAND) != FALSE; }

int Menu::FindSubmenu(HMENU menu, HMENU* submenu) const {
  const int count = menu ? ::GetMenuItemCount(menu) : -1;
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      if (submenu) *submenu = sub;
      return i;
    }
  }
  if (submenu) *submenu = nullptr;
  return -1;
}

}  // namespace windows
