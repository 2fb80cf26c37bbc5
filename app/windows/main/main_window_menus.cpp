/*
 * Builds popup menus from resource templates or from nothing, then runs them and hands back the
 * chosen command. Each Show refills its menu first, so checks, language pairs, history entries and
 * services reflect the state at the moment of opening. The choice goes through TrackMenu, where a
 * supplied tracker can replace the modal loop; 0 stands for no choice or a menu that could not be
 * filled. Three of the menus also send the choice to the owner as WM_COMMAND, while the services
 * menu only returns it. History items carry raw entry pointers, which EntryOf checks against the
 * history before handing one out.
 */
#include "app/windows/main/main_window_menus.h"

#include <vector>

#include "app/windows/service_bars.h"
#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/script/services_factory.h"

namespace windows {
namespace {

constexpr int kMainMenuTexts = 1;
constexpr int kLanguagesMenuTexts = 4;
constexpr int kHistoryMenuTexts = 7;

// One row per item that has a command: the item number and fallback text go to MenuText, and a
// null key leaves the shortcut column empty.
struct MenuItemText {
  unsigned item;
  UINT command;
  const wchar_t* text;
  const wchar_t* key;
};

// Numbers 40 and 85 are absent because they belong to submenus, which have no command and get
// their text by position in Fill. The doubled ampersand shows as one; a single one would turn into
// a mnemonic underline.
constexpr MenuItemText kMainItems[] = {
    {10, ID_MAIN_SPELL_CHECKING, L"Spell checking", nullptr},
    {20, ID_MAIN_INSTANT_TRANSLATION, L"Instant translation", nullptr},
    {30, ID_MAIN_BACK_TRANSLATION, L"Back translation", L"Ctrl+B"},
    {50, ID_MAIN_READ_PHONETICALLY, L"Read phonetically", nullptr},
    {60, ID_MAIN_CLEAR_ON_DROP, L"Clear input on Drag && Drop", nullptr},
    {61, ID_MAIN_AUTO_CLEANUP, L"Auto-cleanup of translation", nullptr},
    {62, ID_MAIN_SAVE_ON_EXIT, L"Save contents on exit", nullptr},
    {65, ID_MAIN_SHOW_TOP_PANE, L"Show top pane", L"Ctrl+F1"},
    {70, ID_MAIN_SHOW_MIDDLE_PANE, L"Show middle pane", L"Ctrl+F2"},
    {80, ID_MAIN_SHOW_SERVICES_PANE, L"Show services pane", L"Ctrl+F3"},
    {81, ID_MAIN_MINIMIZE_TO_TRAY, L"Minimize to system tray on minimize", nullptr},
    {82, ID_MAIN_CLOSE_TO_TRAY, L"Minimize to system tray on close", nullptr},
    {86, ID_MAIN_STARTUP_SHOW, L"Show window", nullptr},
    {87, ID_MAIN_STARTUP_TRAY, L"Minimize to tray", nullptr},
    {88, ID_MAIN_STARTUP_RESTORE, L"Restore previous state", nullptr},
    {90, ID_MAIN_DICTIONARY, L"Dictionary", L"Ctrl+D"},
    {100, ID_MAIN_HISTORY, L"History", L"Ctrl+H"},
    {110, ID_MAIN_KEYBOARD, L"Keyboard", L"Ctrl+K"},
    {120, ID_MAIN_OPTIONS, L"Options", nullptr},
    {125, ID_MAIN_ABOUT, L"About", nullptr},
    {130, ID_MAIN_HELP, L"Help", L"F1"},
    {140, ID_MAIN_EXIT, L"Exit", nullptr},
};

// The tab moves the key into the menu's shortcut column. This is display only and does not make
// the key work.
std::wstring WithKey(const std::wstring& text, const wchar_t* key) {
  return key ? text + L"\t" + key : text;
}

// The search resumes behind the inserted text, so replacing "&" with "&&" ends: "a&b" becomes
// "a&&b" and the next search starts at index 3. The searched text must not be empty, or the loop
// would insert forever.
void ReplaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with) {
  for (size_t at = text.find(what); at != std::wstring::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::wstring Trimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  // An all-blank text has to leave here, since substr would throw on a start of npos.
  if (first == std::wstring::npos) return {};
  const size_t last = text.find_last_not_of(L" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::wstring ShortcutName(int n) { return std::to_wstring(n); }

}  // namespace

UINT TrackMenu(const MenuTracker& tracker, HMENU menu, UINT flags, HWND owner, POINT screen) {
  if (!menu) return 0;
  // A tracker gets the bare flags and takes over completely: the owner is neither brought to the
  // front nor posted to.
  if (tracker) return tracker(menu, flags, screen);
  // In front, the menu closes when the user clicks elsewhere.
  ::SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call return the item's command instead of posting WM_COMMAND, so the
  // callers decide whether to send it. A cancelled menu gives 0.
  const UINT command = static_cast<UINT>(::TrackPopupMenu(
      menu, flags | TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr));
  ::PostMessageW(owner, WM_NULL, 0, 0);
  return command;
}

bool MainWindowMenu::Fill(const Options& options) {
  if (!Load(IDR_MAIN_MENU)) return false;
  const MenuText text(kMainMenuTexts);
  for (const MenuItemText& item : kMainItems)
    SetItemText(popup(), item.command, WithKey(text(item.item, item.text), item.key), false);
  HMENU extended = nullptr;
  // Submenus are found by search and then addressed by position, because they have no command; a
  // negative result skips the renaming.
  const int extendedAt = FindSubmenu(&extended);
  if (extendedAt >= 0) {
    SetItemText(popup(), static_cast<UINT>(extendedAt), text(40, L"Extended"), true);
    HMENU startup = nullptr;
    const int startupAt = FindSubmenu(extended, &startup);
    if (startupAt >= 0)
      SetItemText(extended, static_cast<UINT>(startupAt), text(85, L"On startup"), true);
  }
  CheckItem(ID_MAIN_SPELL_CHECKING, options.spell_checking);
  CheckItem(ID_MAIN_INSTANT_TRANSLATION, options.instant_translation);
  CheckItem(ID_MAIN_BACK_TRANSLATION, options.back_translation);
  CheckItem(ID_MAIN_READ_PHONETICALLY, options.read_phonetically);
  CheckItem(ID_MAIN_CLEAR_ON_DROP, options.clear_on_drag_drop);
  CheckItem(ID_MAIN_AUTO_CLEANUP, options.auto_cleanup_of_translation);
  CheckItem(ID_MAIN_SAVE_ON_EXIT, options.save_contents_on_exit);
  CheckItem(ID_MAIN_SHOW_TOP_PANE, options.show_top_pane);
  CheckItem(ID_MAIN_SHOW_MIDDLE_PANE, options.show_middle_pane);
  CheckItem(ID_MAIN_SHOW_SERVICES_PANE, options.show_services_pane);
  CheckItem(ID_MAIN_MINIMIZE_TO_TRAY, options.minimize_to_tray_on_minimize);
  CheckItem(ID_MAIN_CLOSE_TO_TRAY, options.minimize_to_tray_on_close);
  // Only 1 and 2 are matched, so 0 or an out-of-range setting ends up as "Restore previous state".
  const UINT startupCommand = options.main_window_startup_action == 1   ? ID_MAIN_STARTUP_SHOW
                              : options.main_window_startup_action == 2 ? ID_MAIN_STARTUP_TRAY
                                                                        : ID_MAIN_STARTUP_RESTORE;
  CheckRadioItem(ID_MAIN_STARTUP_SHOW, ID_MAIN_STARTUP_RESTORE, startupCommand);
  EnableItem(ID_MAIN_HISTORY, options.enable_history);
  return true;
}

// x is the menu's right edge. The command is sent, not posted, so the owner has handled it before
// this returns, and a caller that acts on the result would run it twice.
UINT MainWindowMenu::Show(HWND owner, int x, int y, const MenuTracker& tracker) {
  if (!Fill(GetOptions())) return 0;
  const UINT command = TrackMenu(tracker, popup(), TPM_RIGHTALIGN, owner, POINT{x, y});
  if (command) ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return command;
}

bool LanguagesMenu::Fill(const Options& options) {
  // Pairs are inserted rather than overwritten, so filling a popup that already holds them would
  // list them twice.
  Destroy();
  if (!Load(IDR_LANGUAGES_MENU)) return false;
  const MenuText text(kLanguagesMenuTexts);
  SetItemText(popup(), ID_MAIN_RESET_LANGUAGES, WithKey(text(10, L"Reset"), L"Shift+Esc"), false);
  SetItemText(popup(), ID_MAIN_EDIT_LANGUAGES, text(20, L"Edit..."), false);
  SetItemText(popup(), ID_MAIN_ALWAYS_DETECT, text(30, L"Always detect language"), false);
  CheckItem(ID_MAIN_ALWAYS_DETECT, options.always_detect_language);
  EnableItem(ID_MAIN_ALWAYS_DETECT, options.language_from != kLanguageAutoDetect);
  // The cap keeps the pair commands between ID_MAIN_PAIR_FIRST and ID_MAIN_PAIR_FIRST + 99; pairs
  // beyond it are left out.
  const size_t count = std::min(options.language_pairs.size(), kMaxMenuLanguagePairs);
  // Pair k goes to position k + 1, below the template's first item: pair 0 lands at position 1,
  // pair 1 at position 2, and the rest of the template moves down.
  for (size_t k = 0; k < count; ++k) {
    const LanguagePair& pair = options.language_pairs[k];
    std::wstring item = GetLanguageName(pair.first) + L" to " + GetLanguageName(pair.second);
    // Single digits run out after nine: k = 8 shows Ctrl+Shift+9 and k = 9 shows no key.
    if (k < 9) item += L"\tCtrl+Shift+" + ShortcutName(static_cast<int>(k) + 1);
    ::InsertMenuW(popup(), static_cast<UINT>(k + 1), MF_BYPOSITION | MF_STRING,
                  ID_MAIN_PAIR_FIRST + k, item.c_str());
  }
  return true;
}

UINT LanguagesMenu::Show(HWND owner, int x, int y, const MenuTracker& tracker) {
  if (!Fill(GetOptions())) return 0;
  const UINT command = TrackMenu(tracker, popup(), TPM_LEFTALIGN, owner, POINT{x, y});
  if (command) ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return command;
}

// The cut comes before the replacements, so the limit counts source characters and never splits a
// doubled ampersand; 128 ampersands still grow to 256. Whether dots are added depends on the
// untrimmed length, so trailing blanks past the limit count too.
std::wstring HistoryMenuItemText(const std::wstring& text) {
  const bool longer = text.size() > kHistoryMenuTextChars;
  std::wstring item = Trimmed(text.substr(0, kHistoryMenuTextChars));
  if (item.empty()) return {};
  // A tab left in the text would push the rest into the shortcut column.
  ReplaceAll(item, L"\t", L"   ");
  // The pair has to go before the lone carriage return; otherwise "\r\n" would become a space
  // followed by a stray line feed.
  ReplaceAll(item, L"\r\n", L" ");
  ReplaceAll(item, L"\r", L" ");
  ReplaceAll(item, L"&", L"&&");
  if (longer) item += L"...";
  return item;
}

bool HistoryNavigationMenu::Fill(const History& history, bool back) {
  Destroy();
  if (!Load(IDR_HISTORY_NAVIGATION_MENU)) return false;
  SetItemText(popup(), ID_MAIN_SHOW_FULL_HISTORY,
              MenuText(kHistoryMenuTexts)(10, L"Show Full History"), false);

  // Oldest first, as the history keeps them.
  std::vector<HistoryEntry*> entries;
  // Stays -1 when the history has no current entry, which both directions below treat as a case of
  // its own.
  int cursor = -1;
  for (HistoryPosition at = history.GetHeadPosition(); at;) {
    // Compare before GetNextEntry, which advances the position.
    if (at == history.GetCurrentPosition()) cursor = static_cast<int>(entries.size());
    entries.push_back(history.GetNextEntry(at));
  }
  std::vector<HistoryEntry*> shown;
  const int count = static_cast<int>(entries.size());
  // Both directions list the nearest entry first. With five entries and the cursor at 3, back
  // gives 2, 1, 0 and forward gives 4. Without a cursor, back starts at the newest entry and
  // forward offers just that one.
  if (back) {
    for (int i = cursor < 0 ? count - 1 : cursor - 1;
         i >= 0 && static_cast<int>(shown.size()) < kHistoryMenuEntries; --i)
      shown.push_back(entries[i]);
  } else if (cursor < 0) {
    if (count > 0) shown.push_back(entries.back());
  } else {
    for (int i = cursor + 1; i < count && static_cast<int>(shown.size()) < kHistoryMenuEntries; ++i)
      shown.push_back(entries[i]);
  }

  // Counts inserted items, not entries, so a skipped blank text leaves no gap in positions or
  // commands: if the second of three is blank, the third gets ID_MAIN_HISTORY_ITEM_FIRST + 1. The
  // blank one still uses up a place among the twelve.
  UINT position = 0;
  for (size_t k = 0; k < shown.size(); ++k) {
    const std::wstring text = HistoryMenuItemText(shown[k]->text);
    if (text.empty()) continue;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_FTYPE;
    info.fType = MFT_STRING;
    info.wID = static_cast<UINT>(ID_MAIN_HISTORY_ITEM_FIRST + position);
    // A borrowed pointer that can outlive its entry; read it back through EntryOf.
    info.dwItemData = reinterpret_cast<ULONG_PTR>(shown[k]);
    info.dwTypeData = const_cast<wchar_t*>(text.c_str());
    ::InsertMenuItemW(popup(), position, TRUE, &info);
    ++position;
  }
  return true;
}

// The popup stays filled after the choice, so EntryOf can still resolve the command while the
// owner handles it.
UINT HistoryNavigationMenu::Show(HWND owner, bool back, int x, int y, const MenuTracker& tracker) {
  if (!Fill(GetHistory(), back)) return 0;
  const UINT command = TrackMenu(tracker, popup(), TPM_LEFTALIGN, owner, POINT{x, y});
  if (command) ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
  return command;
}

HistoryEntry* HistoryNavigationMenu::EntryOf(UINT command, const History& history) const {
  if (!popup()) return nullptr;
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_DATA;
  // FALSE looks the item up by command rather than position. An unknown command or an item without
  // data gives null.
  if (!::GetMenuItemInfoW(popup(), command, FALSE, &info) || !info.dwItemData) return nullptr;
  auto* entry = reinterpret_cast<HistoryEntry*>(info.dwItemData);
  // Removed or pushed out of the history since the menu was filled.
  return history.FindPosition(entry) ? entry : nullptr;
}

bool ServicesMenu::Fill() {
  Destroy();
  if (!Create()) return false;
  ServiceIdList enabled;
  GetEnabledServices(enabled, false);
  ServicesFactory& factory = GetServicesFactory();
  int k = 0;
  for (ServiceId id : enabled) {
    std::wstring name;
    factory.GetServiceName(id, name);
    if (k < 9) name += L"\tCtrl+" + ShortcutName(k + 1);
    // The service id doubles as the menu command, which lets Show turn the result straight back
    // into an id. An id of 0 could not be told from a cancelled menu.
    AppendItem(static_cast<UINT>(id), name, true, factory.IsActiveTranslationService(id));
    ++k;
  }
  return true;
}

ServiceId ServicesMenu::Show(HWND owner, int x, int y, const MenuTracker& tracker) {
  if (!Fill()) return 0;
  return static_cast<ServiceId>(TrackMenu(tracker, popup(), TPM_LEFTALIGN, owner, POINT{x, y}));
}

}  // namespace windows
