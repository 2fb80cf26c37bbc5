// The menu of the notification-area icon.
#pragma once

#include "app/windows/menus/menu.h"

class Options;

namespace windows {

class TrayMenu : public Menu {
 public:
  // Loads the menu and sets its texts, checks and grey items from the
  // settings; false when the resource cannot be loaded.
  bool Fill(const Options& options);
  // Fills the menu and tracks it at the screen point; the chosen command
  // reaches the owner as WM_COMMAND. The menu is gone afterwards.
  void Show(HWND owner, int x, int y);
};

}  // namespace windows
