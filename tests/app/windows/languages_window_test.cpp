/*
 * Drives the language pair dialog through its own controls and checks both what its list shows and
 * what the global options store. The fixture seeds two pairs, creates the window and attaches
 * control wrappers to its items; tests then choose languages, send button clicks and compare the
 * list with the stored pairs. The seeding comes before the creation because the dialog opens with
 * the pairs it finds in the options. Those options are shared by the whole process, so the fixture
 * puts the defaults back after each test.
 */
#include "app/windows/languages_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/options.h"
#include "resources/resource.h"
#include "ui/controls/languages_combo.h"
#include "ui/controls/list_box.h"
#include "tests/support/contact_sheet.h"
#include "foundation/locale/language_pack.h"

namespace {

constexpr LanguageId kFrench = 21;
constexpr LanguageId kGerman = 23;

// Runs the dialog modeless so the test can press its buttons.
class LanguagesWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetOptions().SetDefaults();
    GetOptions().language_pairs = {{kLanguageEnglish, kLanguageRussian}, {kFrench, kGerman}};
    ASSERT_NE(window_.Create(nullptr), nullptr);
    source_.SetHandle(window_.GetItem(IDC_LANGUAGE_SOURCE));
    target_.SetHandle(window_.GetItem(IDC_LANGUAGE_TARGET));
    list_.SetHandle(window_.GetItem(IDC_LANGUAGE_PAIRS));
  }
  void TearDown() override {
    if (window_.IsWindow()) window_.Destroy();
    GetOptions().SetDefaults();
  }

  // SendMessageW returns only after the dialog has handled the click, so the caller can check the
  // result at once. The id goes in the low word and BN_CLICKED in the high word, as in a
  // notification from a real button.
  void Press(int id) {
    ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(window_.GetItem(id)));
  }
  void Choose(LanguageId source, LanguageId target) {
    source_.SelectId(source);
    target_.SelectId(target);
  }
  // Reads the texts from the control and not from the options, so a list that was not refreshed
  // after a change is noticed even when the stored pairs are right.
  std::vector<std::wstring> Lines() const {
    std::vector<std::wstring> lines;
    for (int i = 0; i < list_.GetCount(); ++i) {
      std::wstring text;
      list_.GetItemText(text, i);
      lines.push_back(text);
    }
    return lines;
  }
  const std::vector<LanguagePair>& Stored() const { return GetOptions().language_pairs; }

  windows::LanguagesWindow window_;
  controls::LanguagesComboSimple source_;
  controls::LanguagesComboSimple target_;
  controls::ListBox list_;
};

TEST_F(LanguagesWindowTest, OpensWithTheStoredPairsAndBothLanguageLists) {
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"English to Russian", L"French to German"}));
  EXPECT_EQ(source_.GetCount(), 73);
  EXPECT_EQ(target_.GetCount(), 73);
  std::wstring text;
  source_.GetItemText(text, 0);
  EXPECT_EQ(text, L"Auto-Detect");
  target_.GetItemText(text, 0);
  // A search that starts at position 0 and goes backwards can match only there, so 0 means the
  // text begins with this prefix. What follows the parenthesis is left open.
  EXPECT_EQ(text.rfind(L"Auto-Detect (", 0), 0u) << text;
  wchar_t caption[64] = {};
  ::GetWindowTextW(window_.hwnd(), caption, 64);
  EXPECT_STREQ(caption, L"Languages");
}

TEST_F(LanguagesWindowTest, AddsOnlyNewPairsOfTwoDifferentLanguages) {
  // Two refusals: the first pair has the same language on both sides, the second equals the seeded
  // French to German. The count stays at 2.
  Choose(kGerman, kGerman);
  Press(IDC_ADD_PAIR);
  Choose(kFrench, kGerman);
  Press(IDC_ADD_PAIR);
  EXPECT_EQ(Stored().size(), 2u);
  EXPECT_EQ(list_.GetCount(), 2);

  // The reverse of a stored pair is a new pair, because the order of the languages counts. It goes
  // to the end of both lists.
  Choose(kGerman, kFrench);
  Press(IDC_ADD_PAIR);
  ASSERT_EQ(Stored().size(), 3u);
  EXPECT_EQ(Stored().back(), (LanguagePair{kGerman, kFrench}));
  EXPECT_EQ(Lines().back(), L"German to French");
}

TEST_F(LanguagesWindowTest, SwapExchangesTheTwoChoices) {
  // Compared by id, since the auto-detect rows of the two combos have different texts.
  Choose(kFrench, kLanguageAutoDetect);
  Press(IDC_SWAP_LANGUAGES);
  EXPECT_EQ(source_.GetId(source_.GetCurSel()), kLanguageAutoDetect);
  EXPECT_EQ(target_.GetId(target_.GetCurSel()), kFrench);
}

TEST_F(LanguagesWindowTest, MovesStopAtTheEndsOfTheList) {
  // Row 0 cannot go up. Down makes the order French-German, English-Russian, and the selection
  // follows the moved pair to row 1, where a second Down has no effect; Up then restores the first
  // order.
  list_.SetCurSel(0);
  Press(IDC_PAIR_UP);
  EXPECT_EQ(Stored().front(), (LanguagePair{kLanguageEnglish, kLanguageRussian}));
  Press(IDC_PAIR_DOWN);
  EXPECT_EQ(Stored().front(), (LanguagePair{kFrench, kGerman}));
  EXPECT_EQ(Lines().front(), L"French to German");
  EXPECT_EQ(list_.GetCurSel(), 1);
  Press(IDC_PAIR_DOWN);
  EXPECT_EQ(Stored().back(), (LanguagePair{kLanguageEnglish, kLanguageRussian}));
  EXPECT_EQ(list_.GetCurSel(), 1);
  Press(IDC_PAIR_UP);
  EXPECT_EQ(Stored().front(), (LanguagePair{kLanguageEnglish, kLanguageRussian}));
  EXPECT_EQ(list_.GetCurSel(), 0);

  // Nothing selected: nothing moves.
  list_.SetCurSel(-1);
  Press(IDC_PAIR_DOWN);
  EXPECT_EQ(Stored().front(), (LanguagePair{kLanguageEnglish, kLanguageRussian}));
}

TEST_F(LanguagesWindowTest, RemovesTheSelectedPairOrAllOfThem) {
  // No row is selected yet, so there is nothing to remove.
  Press(IDC_REMOVE_PAIR);
  EXPECT_EQ(Stored().size(), 2u);
  list_.SetCurSel(0);
  Press(IDC_REMOVE_PAIR);
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored().front(), (LanguagePair{kFrench, kGerman}));
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"French to German"}));

  Press(IDC_REMOVE_ALL_PAIRS);
  EXPECT_TRUE(Stored().empty());
  EXPECT_EQ(list_.GetCount(), 0);
}

// Adding writes to the options at once, so Cancel only closes the window: two seeded pairs and the
// added one make three.
TEST_F(LanguagesWindowTest, CancelKeepsTheChanges) {
  Choose(kGerman, kFrench);
  Press(IDC_ADD_PAIR);
  Press(IDCANCEL);
  EXPECT_FALSE(window_.IsWindow());
  EXPECT_EQ(Stored().size(), 3u);
}

// A picture for the contact sheet, with the German pack loaded.
TEST_F(LanguagesWindowTest, ContactSheetInGerman) {
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  // The fixture created this window before the pack was loaded, so it is made anew to get the
  // German texts.
  window_.Destroy();
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  ASSERT_NE(window_.Create(nullptr), nullptr);
  ::ShowWindow(window_.hwnd(), SW_SHOWNOACTIVATE);
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(window_.hwnd(), L"languages-de"));
  // The pack is global and TearDown resets only the options.
  GetLanguagePack().Clear();
}

}  // namespace
