/*
 * Checks the basics page: which items its lists offer, which settings it shows, and which change
 * codes an Apply sends. Most tests fill the options first, open the page through the fixture, work
 * its controls and compare codes and options after each Apply. The interface language tests also
 * write small language packs beside the test program, because the page lists the packs it finds
 * there.
 */
#include "app/windows/options/page_basics.h"

#include <gtest/gtest.h>

#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/paths/program_paths.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/text/text_file.h"
#include "foundation/window_messages.h"
#include "tests/app/windows/options_pages/general_pages_fixture.h"

namespace {

using general_pages_tests::GeneralPagesTest;
using windows::PageBasics;

// A selected item wins over the stored size even when it is not a number: "x" gives 0, not the
// stored 9. Only a missing selection falls back to the stored size.
TEST(PageBasicsRules, TextSizeOfTheSelectedItemOrTheStoredOne) {
  EXPECT_EQ(windows::TextSizeToApply(std::wstring(L"14"), 9), 14);
  EXPECT_EQ(windows::TextSizeToApply(std::wstring(L"72"), 9), 72);
  // A stored size no item offers: nothing is selected and it stays, never 0.
  EXPECT_EQ(windows::TextSizeToApply(std::nullopt, 13), 13);
  EXPECT_EQ(windows::TextSizeToApply(std::wstring(L"x"), 9), 0);
}

// Language pack folders of this test under the test program's "Locales",
// removed again; other programs' packs may sit beside them.
class LocaleFolders {
 public:
  LocaleFolders() {
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    locales_ = module;
    // Cuts the program's file name and the backslash before it: C:\out\tests.exe becomes C:\out,
    // and the folder used is C:\out\Locales.
    locales_.resize(locales_.find_last_of(L'\\'));
    locales_ += L"\\Locales";
    ::CreateDirectoryW(locales_.c_str(), nullptr);
  }
  // RemoveDirectoryW removes only empty folders, so a pack folder goes away only if lang.json is
  // the one file in it. The "Locales" folder itself is left in place.
  ~LocaleFolders() {
    for (const std::wstring& folder : folders_) {
      ::DeleteFileW((folder + L"\\lang.json").c_str());
      ::RemoveDirectoryW(folder.c_str());
    }
  }
  // A pack folder named after the test process; its name is returned.
  std::wstring Add(const std::wstring& suffix, const std::wstring& langJson) {
    // For process 4242 and suffix "A" the name is GeneralPages4242A. The process id keeps parallel
    // runs apart, the suffix the packs of one test.
    const std::wstring name = L"GeneralPages" + std::to_wstring(::GetCurrentProcessId()) + suffix;
    const std::wstring folder = locales_ + L"\\" + name;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // Noted before the file is written, so the folder is cleaned up even if the writing fails.
    folders_.push_back(folder);
    WriteTextFile(folder + L"\\lang.json", langJson);
    return name;
  }

 private:
  std::wstring locales_;
  std::vector<std::wstring> folders_;
};

// Builds the smallest pack the tests need: its two names and one text for control 1045 of window
// 10. That text, "Testish start" for a pack named Testish, tells a test which pack the page shows.
// The names are inserted without escaping, so they must not contain quotes or backslashes.
std::wstring Pack(const std::wstring& name, const std::wstring& native) {
  return L"{\"LanguageName\": \"" + name + L"\", \"LanguageNativeName\": \"" + native +
         L"\", \"Windows\": [{\"Id\": 10, \"Controls\": [[1045, \"" + name + L" start\"]]}]}";
}

class PageBasicsTest : public GeneralPagesTest {
 protected:
  PageBasics& OpenBasics() { return Open(std::make_unique<PageBasics>(), 10); }
  // Returns the texts in list order, so tests can check the first and last entries as well as the
  // count.
  std::vector<std::wstring> Items(int id) const {
    std::vector<std::wstring> items;
    HWND combo = Item(id);
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t text[256] = {};
      ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }
  bool HasItem(int id, const std::wstring& text) const {
    for (const std::wstring& item : Items(id))
      if (item == text) return true;
    return false;
  }
  bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
};

// Every option is set to a known value before the page opens. The second half then unticks the
// history and applies, to show that greying a box does not lose its value.
TEST_F(PageBasicsTest, ShowsTheSettings) {
  Options& options = GetOptions();
  options.font_name = L"Tahoma";
  options.text_size = 12;
  options.language_first = 23;
  options.language_second = 46;
  options.language_speech_recognition = 17;
  options.enable_history = true;
  options.clear_history_on_exit = true;
  options.expand_history_items = false;
  OpenBasics();

  // The program runs portable here: the box is off and greyed.
  if (IsPortable()) {
    EXPECT_FALSE(Enabled(IDC_BASICS_START_WITH_WINDOWS));
    EXPECT_EQ(::IsDlgButtonChecked(page_->hwnd(), IDC_BASICS_START_WITH_WINDOWS), BST_UNCHECKED);
  }
  EXPECT_EQ(ComboText(IDC_BASICS_FONT_NAME), L"Tahoma");
  EXPECT_EQ(Items(IDC_BASICS_FONT_NAME).front(), PageBasics::kDefaultFontItem);
  // Windows lists fonts for vertical writing under names that begin with "@"; the page must leave
  // them out.
  for (const std::wstring& font : Items(IDC_BASICS_FONT_NAME)) EXPECT_NE(font.front(), L'@');
  EXPECT_EQ(ComboText(IDC_BASICS_TEXT_SIZE), L"12");
  const std::vector<std::wstring> sizes = Items(IDC_BASICS_TEXT_SIZE);
  ASSERT_EQ(sizes.size(), 16u);
  EXPECT_EQ(sizes.front(), L"8");
  EXPECT_EQ(sizes[5], L"14");
  EXPECT_EQ(sizes.back(), L"72");

  EXPECT_EQ(Items(IDC_BASICS_FIRST_LANGUAGE).size(), 72u);
  // Speech recognition offers fewer languages than the 72 of the translation lists.
  EXPECT_LT(Items(IDC_BASICS_SPEECH_LANGUAGE).size(), 72u);
  EXPECT_EQ(ComboText(IDC_BASICS_FIRST_LANGUAGE), GetLanguageName(23));
  EXPECT_EQ(ComboText(IDC_BASICS_SECOND_LANGUAGE), GetLanguageName(46));
  EXPECT_EQ(ComboText(IDC_BASICS_SPEECH_LANGUAGE), GetLanguageName(17));

  EXPECT_EQ(::IsDlgButtonChecked(page_->hwnd(), IDC_BASICS_CLEAR_HISTORY_ON_EXIT), BST_CHECKED);
  EXPECT_TRUE(Enabled(IDC_BASICS_EXPAND_HISTORY_ITEMS));
  // Unticking the history greys the two boxes below at once; their ticks stay.
  Click(IDC_BASICS_ENABLE_HISTORY);
  EXPECT_FALSE(Enabled(IDC_BASICS_CLEAR_HISTORY_ON_EXIT));
  EXPECT_FALSE(Enabled(IDC_BASICS_EXPAND_HISTORY_ITEMS));
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedHistory});
  EXPECT_FALSE(options.enable_history);
  // The box was greyed when Apply ran, yet its tick was kept and stored.
  EXPECT_TRUE(options.clear_history_on_exit);
}

// Each step changes one control and expects only that group's code. An Apply also updates the
// stored options, so the next step starts from there and earlier changes do not send their codes
// again.
TEST_F(PageBasicsTest, OnlyChangedGroupsSendTheirCodes) {
  Options& options = GetOptions();
  // A named font is needed for the empty result below: with the default font entry shown, every
  // Apply sends the font code.
  options.font_name = L"Tahoma";
  OpenBasics();
  EXPECT_EQ(Apply(), std::vector<int>{});

  ASSERT_TRUE(ChooseText(IDC_BASICS_TEXT_SIZE, L"16"));
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedFont});
  EXPECT_EQ(options.text_size, 16);
  EXPECT_EQ(options.font_name, L"Tahoma");

  ASSERT_TRUE(ChooseText(IDC_BASICS_SECOND_LANGUAGE, GetLanguageName(4)));
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedLanguages});
  EXPECT_EQ(options.language_second, 4);

  // The default entry stores the empty name.
  ASSERT_TRUE(ChooseText(IDC_BASICS_FONT_NAME, PageBasics::kDefaultFontItem));
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedFont});
  EXPECT_EQ(options.font_name, L"");
}

// A stored font that is not installed shows the default entry, and Apply replaces the stored name
// with the empty one. The second Apply sends the font code again although nothing changed. Tests
// that expect no code therefore set Tahoma first.
TEST_F(PageBasicsTest, AnEmptyFontNameShowsTheDefaultEntryWhichAppliesAgain) {
  Options& options = GetOptions();
  options.font_name = L"No Such Font Family";
  OpenBasics();
  EXPECT_EQ(ComboText(IDC_BASICS_FONT_NAME), PageBasics::kDefaultFontItem);
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedFont});
  EXPECT_EQ(options.font_name, L"");
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedFont});
}

// The list has no item for 13, so nothing is selected. The stored size is then kept, as in the
// rule for a missing selection tested at the top, and with no difference there is no code.
TEST_F(PageBasicsTest, AStoredTextSizeNoItemOffersIsKept) {
  Options& options = GetOptions();
  options.font_name = L"Tahoma";
  options.text_size = 13;
  OpenBasics();
  EXPECT_EQ(ComboText(IDC_BASICS_TEXT_SIZE), L"");
  EXPECT_EQ(Apply(), std::vector<int>{});
  EXPECT_EQ(options.text_size, 13);
}

// Sets up two loadable packs and one with broken JSON. The first is loaded before the page opens,
// because the page shows the pack in force as the selected item.
TEST_F(PageBasicsTest, InterfaceLanguagesAreTheLoadablePacks) {
  LocaleFolders locales;
  const std::wstring first = locales.Add(L"A", Pack(L"Testish", L"Testisch"));
  const std::wstring second = locales.Add(L"B", Pack(L"Otherish", L"Otherish"));
  locales.Add(L"C", L"{ this is not json");
  ASSERT_TRUE(GetLanguagePack().Load(first));
  GetOptions().font_name = L"Tahoma";
  OpenBasics();

  // An item joins the two names with a dash when they differ; when they are the same, as for
  // Otherish, the name stands alone.
  EXPECT_TRUE(HasItem(IDC_BASICS_INTERFACE_LANGUAGE, L"Testish - Testisch"));
  EXPECT_TRUE(
      HasItem(IDC_BASICS_INTERFACE_LANGUAGE, L"Otherish"));  // native name says nothing more
  // No item may carry text from the broken pack's file.
  for (const std::wstring& item : Items(IDC_BASICS_INTERFACE_LANGUAGE))
    EXPECT_EQ(item.find(L"not json"), std::wstring::npos);
  EXPECT_EQ(ComboText(IDC_BASICS_INTERFACE_LANGUAGE), L"Testish - Testisch");
  EXPECT_EQ(Text(IDC_BASICS_START_WITH_WINDOWS), L"Testish start");

  // The language already loaded sends no code 0.
  EXPECT_EQ(Apply(), std::vector<int>{});

  // Another one loads, re-localizes the dialog at once and sends code 0.
  ASSERT_TRUE(ChooseText(IDC_BASICS_INTERFACE_LANGUAGE, L"Otherish"));
  // Apply does the loading itself: the pack's folder and the dialog's texts are checked right
  // after it, without reopening the page.
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedLocale});
  EXPECT_EQ(GetLanguagePack().GetFolder(), second);
  EXPECT_EQ(Text(IDC_BASICS_START_WITH_WINDOWS), L"Otherish start");
  // The folder name in the settings is the application window's to write.
  EXPECT_NE(GetOptions().locale_folder_name, second);
}

// The pack is still good when the page lists it and is broken before Apply. The failed load must
// leave the earlier pack in force and send nothing, so no listener re-localizes for a change that
// did not happen.
TEST_F(PageBasicsTest, APackThatNoLongerLoadsSendsNoCode) {
  LocaleFolders locales;
  // With an empty native name the item is just "Testish", without a dash.
  const std::wstring first = locales.Add(L"A", Pack(L"Testish", L""));
  const std::wstring gone = locales.Add(L"B", Pack(L"Goneish", L""));
  ASSERT_TRUE(GetLanguagePack().Load(first));
  GetOptions().font_name = L"Tahoma";
  OpenBasics();
  EXPECT_EQ(ComboText(IDC_BASICS_INTERFACE_LANGUAGE), L"Testish");
  ASSERT_TRUE(ChooseText(IDC_BASICS_INTERFACE_LANGUAGE, L"Goneish"));
  // Broken between showing and applying.
  std::wstring file;
  ASSERT_TRUE(GetLocaleDir(gone, file));
  // Overwrites the same lang.json, so the cleanup in LocaleFolders still finds and removes it.
  ASSERT_TRUE(WriteTextFile(file + L"\\lang.json", L"broken"));
  EXPECT_EQ(Apply(), std::vector<int>{});
  // The language in force stays, texts and all.
  EXPECT_EQ(GetLanguagePack().GetFolder(), first);
  EXPECT_EQ(Text(IDC_BASICS_START_WITH_WINDOWS), L"Testish start");
}

}  // namespace
