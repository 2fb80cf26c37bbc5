/*
 * Builds the tray menu anew for each showing and turns the settings into its texts, checks and
 * grey items. Tables pair each command with a text number and an English wording, and SetTexts
 * applies a whole table to one menu. Show fills, tracks and destroys the menu, so a changed
 * setting appears the next time it opens.
 */
#include "app/windows/menus/tray_menu.h"

#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "resources/resource.h"

namespace windows {
namespace {

constexpr int kTrayMenuTexts = 5;

struct ItemText {
  unsigned item;
  UINT command;
  const wchar_t* text;
};

constexpr ItemText kUpperItems[] = {
    {5, ID_TRAY_TEXT_RECOGNITION, L"Text recognition"},
    {10, ID_TRAY_DICTIONARY, L"Dictionary"},
    {20, ID_TRAY_HISTORY, L"History"},
    {30, ID_TRAY_KEYBOARD, L"Keyboard"},
    {36, ID_TRAY_HOT_KEYS, L"Enable global hotkeys"},
};

constexpr ItemText kMouseModeItems[] = {
    {50, ID_TRAY_MOUSE_MODE, L"Enabled"},
    {60, ID_TRAY_MOUSE_MODE_ICON, L"Show icon"},
    {70, ID_TRAY_MOUSE_MODE_TRANSLATION, L"Show translation"},
    {71, ID_TRAY_MOUSE_MODE_READ, L"Show translation and read"},
};

constexpr ItemText kLowerItems[] = {
    {80, ID_TRAY_OPTIONS, L"Options"},
    {90, ID_TRAY_ABOUT, L"About"},
    {100, ID_TRAY_EXIT, L"Exit"},
};

template <size_t N>
void SetTexts(HMENU menu, const ItemText (&items)[N]) {
  const MenuText text(kTrayMenuTexts);
  for (const ItemText& item : items)
    Menu::SetItemText(menu, item.command, text(item.item, item.text), false);
}

// Modes 1 and 2 have their own items; 0 and any other value fall to the icon item, so one radio
// item is always chosen.
UINT MouseModeCommand(int mode) {
  switch (mode) {
    case 1:
      return ID_TRAY_MOUSE_MODE_TRANSLATION;
    case 2:
      return ID_TRAY_MOUSE_MODE_READ;
    default:
      return ID_TRAY_MOUSE_MODE_ICON;
  }
}

}  // namespace

bool TrayMenu::Fill(const Options& options) {
  if (!Load(IDR_TRAY_MENU)) return false;
  HMENU menu = popup();
  ::SetMenuDefaultItem(menu, ID_TRAY_SHOW_MAIN, FALSE);
  SetTexts(menu, kUpperItems);

  HMENU mouseMenu = nullptr;
  // Takes the first submenu found, so the mouse mode menu must stay ahead of any other submenu in
  // the resource.
  const int position = FindSubmenu(&mouseMenu);
  if (position >= 0) {
    // An item that opens a submenu is addressed by its position here, not by a command.
    SetItemText(menu, static_cast<UINT>(position), MenuText(kTrayMenuTexts)(40, L"Mouse mode"),
                true);
    SetTexts(mouseMenu, kMouseModeItems);
    // Commands of a submenu are reached through the popup as well.
    CheckItem(ID_TRAY_MOUSE_MODE, options.mouse_mode_on);
    for (UINT command :
         {ID_TRAY_MOUSE_MODE_ICON, ID_TRAY_MOUSE_MODE_TRANSLATION, ID_TRAY_MOUSE_MODE_READ})
      EnableItem(command, options.mouse_mode_on);
  }
  SetTexts(menu, kLowerItems);

  EnableItem(ID_TRAY_HISTORY, options.enable_history);
  CheckItem(ID_TRAY_HOT_KEYS, options.enable_hot_keys);
  // Clears the marks across the whole id range before setting one, so the three mode ids must lie
  // together with the icon first and the read item last.
  CheckRadioItem(ID_TRAY_MOUSE_MODE_ICON, ID_TRAY_MOUSE_MODE_READ,
                 MouseModeCommand(options.mouse_mode));
  return true;
}

void TrayMenu::Show(HWND owner, int x, int y) {
  // The empty message posted after tracking gives the owner a turn of its message loop, which a
  // notification-area menu needs to close properly the next time.
  if (Fill(GetOptions())) {
    // In front, the menu closes when the user clicks elsewhere.
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(popup(), TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
  }
  Destroy();
}

}  // namespace windows
