// The base of every popup menu of the program: the menu that is shown and,
// when it came from a resource, the loaded menu that owns it.
#pragma once

#include <windows.h>

#include <string>

namespace windows {

class Menu {
 public:
  Menu() = default;
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  virtual ~Menu();

  // Loads the resource and takes its first submenu as the popup, when
  // nothing is loaded yet. True when a popup exists.
  bool Load(UINT resourceId);
  // A popup built in code, when there is none yet.
  bool Create();
  void Destroy();

  HMENU popup() const { return popup_; }

  // Nothing when the item does not exist.
  static void SetItemText(HMENU menu, UINT item, const std::wstring& text, bool byPosition);
  bool AppendItem(UINT id, const std::wstring& text, bool enabled = true, bool checked = false);
  bool AppendSeparator();
  // Answers whether the item was checked before.
  bool CheckItem(UINT id, bool checked);
  bool CheckRadioItem(UINT first, UINT last, UINT id);
  bool EnableItem(UINT id, bool enabled);
  bool RemoveItem(UINT id);
  // The position of the first item with a submenu, or -1.
  int FindSubmenu(HMENU menu, HMENU* submenu) const;
  int FindSubmenu(HMENU* submenu) const { return FindSubmenu(popup_, submenu); }

 private:
  HMENU popup_ = nullptr;
  HMENU loaded_ = nullptr;
};

}  // namespace windows
