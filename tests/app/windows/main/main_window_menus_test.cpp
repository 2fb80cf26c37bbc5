/*
 * Fills the popup menus directly from the options, the history and the service list, then reads
 * the items back through the Win32 menu functions, with no window opened and no menu shown.
 * ReadItem finds an item either by command id or by position, which lets the tests check wording,
 * ticks and order separately. Some tests fill the same menu twice and depend on the second Fill
 * replacing the earlier items.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/windows/main/main_window_menus.h"
#include "foundation/settings/options.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "tests/app/windows/main/main_window_fixture.h"

namespace main_window_tests {
namespace {

// Looked up during static initialisation, before SetUp has run, so the lookup can't depend on
// anything the fixture prepares.
const LanguageId kGerman = LanguageFromName(L"German");

struct Item {
  std::wstring text;
  UINT state = 0;
  ULONG_PTR data = 0;
  bool found = false;
};

// A missing item comes back with found false, empty text and state 0. It therefore looks like an
// unticked one, and a test for absence has to look at found.
Item ReadItem(HMENU menu, UINT item, bool byPosition) {
  Item out;
  wchar_t text[512] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_STRING | MIIM_STATE | MIIM_DATA;
  info.dwTypeData = text;
  // One less than the buffer, so the terminating zero always has room.
  info.cch = 511;
  out.found = ::GetMenuItemInfoW(menu, item, byPosition, &info) != FALSE;
  out.text = text;
  out.state = info.fState;
  out.data = info.dwItemData;
  return out;
}

TEST_F(MainWindowTest, MainMenuTicksAndGreysFromTheSettings) {
  Options& options = GetOptions();
  options.spell_checking = true;
  options.instant_translation = false;
  options.back_translation = true;
  options.show_middle_pane = false;
  options.enable_history = false;
  options.main_window_startup_action = 7;
  windows::MainWindowMenu menu;
  ASSERT_TRUE(menu.Fill(options));
  EXPECT_TRUE(ReadItem(menu.popup(), ID_MAIN_SPELL_CHECKING, false).state & MFS_CHECKED);
  EXPECT_FALSE(ReadItem(menu.popup(), ID_MAIN_INSTANT_TRANSLATION, false).state & MFS_CHECKED);
  // The part after the tab is drawn as the shortcut column of the menu.
  EXPECT_EQ(ReadItem(menu.popup(), ID_MAIN_BACK_TRANSLATION, false).text,
            L"Back translation\tCtrl+B");
  EXPECT_FALSE(ReadItem(menu.popup(), ID_MAIN_SHOW_MIDDLE_PANE, false).state & MFS_CHECKED);
  EXPECT_TRUE(ReadItem(menu.popup(), ID_MAIN_HISTORY, false).state & MFS_GRAYED);
  // Any stored action but 1 and 2 selects "Restore previous state".
  EXPECT_TRUE(ReadItem(menu.popup(), ID_MAIN_STARTUP_RESTORE, false).state & MFS_CHECKED);
  EXPECT_FALSE(ReadItem(menu.popup(), ID_MAIN_STARTUP_SHOW, false).state & MFS_CHECKED);
  // Menus read a single ampersand as the mark for an access key, so the doubled one is shown as
  // one.
  EXPECT_EQ(ReadItem(menu.popup(), ID_MAIN_CLEAR_ON_DROP, false).text,
            L"Clear input on Drag && Drop");
  HMENU extended = ::GetSubMenu(menu.popup(), 3);
  ASSERT_NE(extended, nullptr);
  EXPECT_EQ(ReadItem(menu.popup(), 3, true).text, L"Extended");
}

TEST_F(MainWindowTest, LanguagesMenuListsThePairs) {
  Options& options = GetOptions();
  options.language_pairs.clear();
  // The targets are languages 2 to 12. Index 0 is language 2 with Ctrl+Shift+1, index 8 is
  // language 10 with Ctrl+Shift+9, and index 10 is language 12, past the nine digit shortcuts.
  for (int k = 0; k < 11; ++k)
    options.language_pairs.push_back({kLanguageEnglish, static_cast<LanguageId>(2 + k)});
  options.language_from = kLanguageAutoDetect;
  options.always_detect_language = true;
  windows::LanguagesMenu menu;
  ASSERT_TRUE(menu.Fill(options));
  const Item reset = ReadItem(menu.popup(), 0, true);
  EXPECT_EQ(reset.text, L"Reset\tShift+Esc");
  const Item first = ReadItem(menu.popup(), ID_MAIN_PAIR_FIRST, false);
  EXPECT_EQ(first.text, L"English to " + GetLanguageName(2) + L"\tCtrl+Shift+1");
  // Reading the same item by position proves that the pairs start right below Reset.
  EXPECT_EQ(ReadItem(menu.popup(), 1, true).text, first.text);
  EXPECT_EQ(ReadItem(menu.popup(), ID_MAIN_PAIR_FIRST + 8, false).text,
            L"English to " + GetLanguageName(10) + L"\tCtrl+Shift+9");
  EXPECT_EQ(ReadItem(menu.popup(), ID_MAIN_PAIR_FIRST + 10, false).text,
            L"English to " + GetLanguageName(12));
  // Greyed out with the source on detection, and still ticked.
  const Item detect = ReadItem(menu.popup(), ID_MAIN_ALWAYS_DETECT, false);
  EXPECT_TRUE(detect.state & MFS_GRAYED);
  EXPECT_TRUE(detect.state & MFS_CHECKED);

  // No more than 100 pairs, so the ids never reach the history menu's.
  options.language_pairs.assign(150, {kLanguageEnglish, kGerman});
  ASSERT_TRUE(menu.Fill(options));
  EXPECT_TRUE(ReadItem(menu.popup(), ID_MAIN_PAIR_FIRST + 99, false).found);
  EXPECT_FALSE(ReadItem(menu.popup(), ID_MAIN_HISTORY_ITEM_FIRST, false).found);
}

TEST_F(MainWindowTest, HistoryMenuShowsRecentEntriesSafely) {
  History& history = GetHistory();
  // The ASSERT inside leaves only the lambda, so a failed Add is reported but the test goes on.
  auto add = [&](const std::wstring& text) {
    TranslationRecord record;
    record.serviceId = 1;
    record.text = text;
    record.translation = L"x";
    record.source = kLanguageEnglish;
    record.target = kGerman;
    ASSERT_TRUE(history.Add(&record));
  };
  const std::wstring longText(200, L'a');
  add(longText);
  add(L"Tom & Jerry\tnow\r\nthen");
  // Together with the two above this makes 16 entries. The menu lists the newest first and has no
  // item at index 12, so the two oldest can't appear in it and their texts are checked through
  // HistoryMenuItemText below.
  for (int k = 0; k < 14; ++k) add(L"entry " + std::to_wstring(k));
  history.Navigate(kHistoryReset);
  windows::HistoryNavigationMenu menu;
  ASSERT_TRUE(menu.Fill(history, true));
  EXPECT_EQ(ReadItem(menu.popup(), ID_MAIN_HISTORY_ITEM_FIRST, false).text, L"entry 13");
  EXPECT_FALSE(ReadItem(menu.popup(), ID_MAIN_HISTORY_ITEM_FIRST + 12, false).found);
  EXPECT_EQ(ReadItem(menu.popup(), ID_MAIN_SHOW_FULL_HISTORY, false).text, L"Show Full History");

  // 200 characters are cut to 128 before the dots are added.
  EXPECT_EQ(windows::HistoryMenuItemText(longText), std::wstring(128, L'a') + L"...");
  // The ampersand is doubled so that it shows, the tab becomes three spaces because a real one
  // would start the shortcut column, and the line break becomes one space.
  EXPECT_EQ(windows::HistoryMenuItemText(L"Tom & Jerry\tnow\r\nthen"), L"Tom && Jerry   now then");
  EXPECT_EQ(windows::HistoryMenuItemText(L"  \r\n "), L"");

  // Forward from an unset cursor offers only the newest entry.
  ASSERT_TRUE(menu.Fill(history, false));
  EXPECT_EQ(ReadItem(menu.popup(), ID_MAIN_HISTORY_ITEM_FIRST, false).text, L"entry 13");
  // This item existed after the first Fill, so its absence also shows that the old items were
  // removed.
  EXPECT_FALSE(ReadItem(menu.popup(), ID_MAIN_HISTORY_ITEM_FIRST + 1, false).found);
}

TEST_F(MainWindowTest, ServicesMenuTicksTheActiveOne) {
  Activate({2});
  windows::ServicesMenu menu;
  ASSERT_TRUE(menu.Fill());
  EXPECT_EQ(::GetMenuItemCount(menu.popup()), 3);
  EXPECT_EQ(ReadItem(menu.popup(), 0, true).text, L"Alpha\tCtrl+1");
  // Looked up by command id, which here equals the service id: 2 is Beta and 1 is Alpha.
  EXPECT_TRUE(ReadItem(menu.popup(), 2, false).state & MFS_CHECKED);
  EXPECT_FALSE(ReadItem(menu.popup(), 1, false).state & MFS_CHECKED);
}

}  // namespace
}  // namespace main_window_tests
