// The main window's popup menus: the main menu behind the three-dot button,
// the languages menu with the favourite pairs, the recent history entries of
// the navigation buttons and the pick of one translation service. Each is
// filled apart from being shown, so that what it offers can be read back.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "app/windows/menus/menu.h"
#include "foundation/service_registry/service_info.h"

class History;
class HistoryEntry;
class Options;

namespace windows {

// Runs the menu's modal loop and answers the chosen command, 0 for none.
// Tests stand in for it.
using MenuTracker = std::function<UINT(HMENU menu, UINT flags, POINT screen)>;
UINT TrackMenu(const MenuTracker& tracker, HMENU menu, UINT flags, HWND owner, POINT screen);

// The languages menu lists at most this many pairs, so its commands stay
// below the history menu's.
constexpr size_t kMaxMenuLanguagePairs = 100;
// Recent entries in the history navigation menu.
constexpr int kHistoryMenuEntries = 12;
constexpr size_t kHistoryMenuTextChars = 128;

class MainWindowMenu : public Menu {
 public:
  bool Fill(const Options& options);
  // The chosen command, already sent to the owner as WM_COMMAND.
  UINT Show(HWND owner, int x, int y, const MenuTracker& tracker);
};

class LanguagesMenu : public Menu {
 public:
  bool Fill(const Options& options);
  UINT Show(HWND owner, int x, int y, const MenuTracker& tracker);
};

class HistoryNavigationMenu : public Menu {
 public:
  bool Fill(const History& history, bool back);
  UINT Show(HWND owner, bool back, int x, int y, const MenuTracker& tracker);
  // The entry of a recent-entry command while it is still in the history;
  // null for one removed since the menu was filled.
  HistoryEntry* EntryOf(UINT command, const History& history) const;
};

class ServicesMenu : public Menu {
 public:
  bool Fill();
  // The chosen service, 0 for none.
  ServiceId Show(HWND owner, int x, int y, const MenuTracker& tracker);
};

// A history entry's text as a menu item: cut to 128 characters, trimmed,
// tabs, line breaks and ampersands made safe; empty for an empty text.
std::wstring HistoryMenuItemText(const std::wstring& text);

}  // namespace windows
