/*
 * Checks the options page that lists the languages with a check box each, where a cleared box
 * means a disabled language. Tests disable languages in the global options before opening the
 * page, change check marks through list messages, and read the outcome from Apply's codes and from
 * the options. Because the rows are sorted by name, a language is found by the id kept in its row,
 * not by position.
 */
#include "app/windows/options/page_languages.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "foundation/languages/language_table.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/windows/options_pages/general_pages_fixture.h"

namespace {

using general_pages_tests::GeneralPagesTest;
using windows::PageLanguages;

class PageLanguagesTest : public GeneralPagesTest {
 protected:
  void OpenLanguages() { Open(std::make_unique<PageLanguages>(), 13); }
  HWND List() const { return Item(IDC_LANGUAGES_LIST); }
  int Count() const { return ListView_GetItemCount(List()); }
  int Checked() const {
    int checked = 0;
    for (int row = 0; row < Count(); ++row) checked += ListView_GetCheckState(List(), row) ? 1 : 0;
    return checked;
  }
  // The search compares the item parameter with the id. Starting at -1 covers the list from its
  // first row, and the result is -1 when no row matches.
  int RowOf(LanguageId id) const {
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = id;
    return static_cast<int>(::SendMessageW(List(), LVM_FINDITEMW, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(&find)));
  }
};

TEST_F(PageLanguagesTest, OneCheckedRowPerLanguageSortedByName) {
  GetOptions().DisableLanguage(46);
  OpenLanguages();
  ASSERT_EQ(Count(), 72);
  EXPECT_EQ(Checked(), 71);
  EXPECT_FALSE(ListView_GetCheckState(List(), RowOf(46)));
  std::wstring previous;
  for (int row = 0; row < Count(); ++row) {
    wchar_t text[128] = {};
    ListView_GetItemText(List(), row, 0, text, 128);
    // The comparison gives 1, 2 or 3 for less, equal or greater, so a result up to CSTR_EQUAL
    // means the names do not descend. The empty first value lets row 0 pass.
    EXPECT_LE(
        ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, previous.c_str(), -1, text, -1),
        CSTR_EQUAL)
        << row;
    previous = text;
  }
}

TEST_F(PageLanguagesTest, CheckAllChecksAnyUncheckedElseUnchecksEvery) {
  GetOptions().DisableLanguage(23);
  OpenLanguages();
  DisableApply();
  Click(IDC_LANGUAGES_CHECK_ALL);
  // One unchecked row is enough for the button to check them all; only a fully checked list is
  // cleared.
  EXPECT_EQ(Checked(), 72);
  EXPECT_TRUE(ApplyEnabled());
  Click(IDC_LANGUAGES_CHECK_ALL);
  EXPECT_EQ(Checked(), 0);

  // Nothing keeps every language from being switched off.
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedLanguageList});
  // Ids 2 to 73 are the 72 languages of the list.
  for (LanguageId id = 2; id <= 73; ++id) EXPECT_TRUE(GetOptions().IsLanguageDisabled(id)) << id;
  EXPECT_EQ(Apply(), std::vector<int>{});
}

TEST_F(PageLanguagesTest, ApplyWritesTheRowsThatChanged) {
  GetOptions().DisableLanguage(23);
  OpenLanguages();
  EXPECT_EQ(Apply(), std::vector<int>{});
  DisableApply();
  ListView_SetCheckState(List(), RowOf(23), TRUE);
  ListView_SetCheckState(List(), RowOf(5), FALSE);
  EXPECT_TRUE(ApplyEnabled());
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedLanguageList});
  EXPECT_FALSE(GetOptions().IsLanguageDisabled(23));
  EXPECT_TRUE(GetOptions().IsLanguageDisabled(5));
  // 23 left the set and 5 joined it, so one entry remains.
  EXPECT_EQ(GetOptions().disabled_languages.size(), 1u);
}

TEST_F(PageLanguagesTest, SelectingARowLeavesApplyAlone) {
  OpenLanguages();
  DisableApply();
  // Selection and check marks arrive as the same kind of item change, so the page must tell them
  // apart by the state bits.
  ListView_SetItemState(List(), 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetItemState(List(), 4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_FALSE(ApplyEnabled());
}

}  // namespace
