// The context menu of the services page's list: the information of the
// selected service and, for an offline dictionary, its removal.
#pragma once

#include "app/windows/menus/menu.h"

namespace windows {

class ServiceInfoMenu : public Menu {
 public:
  // Loads and localizes the menu; false when the resource cannot be loaded.
  bool Fill(bool removable);
  // Tracks the menu at the screen point; the chosen command reaches the
  // owner as WM_COMMAND. The menu is gone afterwards.
  void Show(HWND owner, bool removable, int x, int y);
};

}  // namespace windows
