// The context menu of the history tree: open, copy, delete or read aloud the
// row under the pointer. Entries and results each see only their own items.
#pragma once

#include "app/windows/menus/menu.h"

namespace windows {

class HistoryMenu : public Menu {
 public:
  // Loads the menu with its texts, without the other kind's items; false
  // when the resource cannot be loaded.
  bool Fill(bool forEntry);
  // Fills and tracks the menu at the screen point; the chosen command
  // reaches the owner as WM_COMMAND. The menu is gone afterwards.
  void Show(HWND owner, int x, int y, bool forEntry);
};

}  // namespace windows
