/*
 * Takes a language pack through parsing, look-ups, loading from disk and the translation of a real
 * dialog. Parse and Load fill the one shared pack behind GetLanguagePack, and the free
 * GetLocalized functions read from it. A text the pack lacks comes from the caller's default or,
 * for strings and for menu items without a default, from the string resources and finally the
 * digits of the id. Observers are told after a successful parse or load only. The last test covers
 * FormatLocalizedText, which needs no pack.
 */
#include "foundation/locale/language_pack.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/locale/localized_format.h"
#include "foundation/text/text_file.h"
#include "tests/foundation/locale/test_resource_ids.h"

namespace {

// A pack with an entry of every kind.
const wchar_t kFullPack[] =
    LR"({
  "Author": "A. Translator",
  "LanguageName": "German",
  "LanguageNativeName": "Deutsch",
  "LanguageCode": "de",
  "Strings": [[3001, "Eingebauter Text"], [7, "sieben"], [7, "Sieben"]],
  "Windows": [
    {"Id": 5, "Caption": "Woerterbuch",
     "Controls": [[301, "Beschriftung"], [302, "Knopf"], [399, "fehlt"],
                  [303, [[0, "A"], [1, ""], [2, "C"]]]],
     "Strings": [[10, "Nichts gefunden: '%s'."]]},
    {"Id": 3, "Caption": "Verlauf"},
    {"Id": 3, "Caption": "Zweiter Verlauf"},
    {"Id": 2}
  ],
  "Menus": [{"Id": 5, "Items": [[32776, "Beenden"]]}]
})";

// The pack outlives the test and gets a plain pointer, so a test removes its observer before the
// local object goes away.
class CountingObserver : public common::LocaleObserver {
 public:
  void OnLocaleChanged() override { ++calls; }
  int calls = 0;
};

class LanguagePackTest : public ::testing::Test {
 protected:
  // The pack is shared by the whole program; without this, texts from one test would answer in the
  // next.
  void TearDown() override { GetLanguagePack().Clear(); }
  LanguagePack& pack() { return GetLanguagePack(); }
};

TEST_F(LanguagePackTest, FullPackAnswersEveryLookUp) {
  ASSERT_TRUE(pack().Parse(kFullPack));
  EXPECT_EQ(L"A. Translator", pack().GetAuthor());
  EXPECT_EQ(L"German", pack().GetLanguageName());
  EXPECT_EQ(L"Deutsch", pack().GetNativeName());
  EXPECT_EQ(L"de", GetUiLanguageCode());

  // The pack's strings come first, a later duplicate replacing the earlier.
  EXPECT_EQ(L"Eingebauter Text", GetLocalizedString(IDS_TEST_BUILT_IN));
  EXPECT_EQ(L"Sieben", GetLocalizedString(7));

  // Each look-up here passes an English default as well, which shows that the pack's text goes
  // before it.
  EXPECT_EQ(L"Woerterbuch", GetLocalizedWindowCaption(5, L"Dictionary"));
  EXPECT_EQ(L"Beschriftung", GetLocalizedControlText(5, 301, L"Label"));
  // This text is string 10 in the entry of window 5.
  EXPECT_EQ(L"Nichts gefunden: '%s'.", GetNoResultsText());
  // The first entry of a window id wins.
  EXPECT_EQ(L"Verlauf", GetLocalizedWindowCaption(3));
  // An entry without a caption answers with an empty caption.
  EXPECT_EQ(L"", GetLocalizedWindowCaption(2, L"Options"));

  // Items of a list control: an empty item text gives the default.
  EXPECT_EQ(L"A", GetLocalizedControlItemText(5, 303, 0, L"zero"));
  EXPECT_EQ(L"one", GetLocalizedControlItemText(5, 303, 1, L"one"));
  EXPECT_EQ(L"C", GetLocalizedControlItemText(5, 303, 2));
  EXPECT_EQ(L"three", GetLocalizedControlItemText(5, 303, 3, L"three"));
  // A list control has no text of its own, nor a text control items.
  EXPECT_EQ(L"list", GetLocalizedControlText(5, 303, L"list"));
  // Without a default, a failed item look-up gives an empty text rather than digits.
  EXPECT_EQ(L"", GetLocalizedControlItemText(5, 301, 0));

  EXPECT_EQ(L"Beenden", GetLocalizedMenuItemText(5, 32776, L"Exit"));
  // MenuText binds the menu id and returns a callable that needs only the item id.
  EXPECT_EQ(L"Beenden", MenuText(5)(32776));
}

TEST_F(LanguagePackTest, EmptyPackFallsBackToResourcesAndDefaults) {
  EXPECT_EQ(L"Built-in text", GetLocalizedString(IDS_TEST_BUILT_IN));
  // With neither a pack entry nor a resource, the id itself is written out, so a missing text
  // shows up on screen as its number.
  EXPECT_EQ(L"3999", GetLocalizedString(IDS_TEST_MISSING));
  // The id is printed as unsigned; a signed conversion would give "-1".
  EXPECT_EQ(L"4294967295", GetLocalizedString(0xFFFFFFFFu));
  EXPECT_EQ(L"Dictionary", GetLocalizedWindowCaption(5, L"Dictionary"));
  EXPECT_EQ(L"", GetLocalizedWindowCaption(5));
  EXPECT_EQ(L"Label", GetLocalizedControlText(5, 301, L"Label"));
  EXPECT_EQ(L"No results found for '%s'.", GetNoResultsText());
  EXPECT_EQ(L"", GetUiLanguageCode());

  // The menu falls back to the default when one is given, and only without
  // one to the string resources, then to the digits.
  EXPECT_EQ(L"Given", GetLocalizedMenuItemText(1, IDM_TEST_ITEM, L"Given"));
  // An empty default still counts as given, so the resource text appears only when the argument is
  // left out.
  EXPECT_EQ(L"", GetLocalizedMenuItemText(1, IDM_TEST_ITEM, L""));
  EXPECT_EQ(L"Built-in menu item", GetLocalizedMenuItemText(1, IDM_TEST_ITEM));
  EXPECT_EQ(L"3999", MenuText(1)(IDS_TEST_MISSING));
}

TEST_F(LanguagePackTest, MalformedMembersKeepTheirFallbacks) {
  // The text as a whole is an object, so Parse succeeds, even with the surplus comma at its end.
  // Entries of the wrong shape are dropped one at a time and do not affect their neighbours.
  ASSERT_TRUE(
      pack().Parse(LR"({
    "Author": 5,
    "Strings": [[3001], [3001, 2], ["3001", "x"], 3001, [3001, "a", "b"]],
    "Windows": [
      {"Id": 0, "Caption": "zero"}, {"Id": 19, "Caption": "nineteen"},
      {"Id": "5", "Caption": "text id"}, [5, "Caption"],
      {"Id": 6, "Caption": "Popup",
       "Controls": [[301], ["302", "x"], [303, 7], [304, {"a": 1}], [305, "ok"],
                    [306, [[0], ["1", "x"], [2, 9]]]]}
    ],
    "Menus": [{"Id": 11, "Items": [[32776, "eleven"]]}, {"Id": 0, "Items": [[32776, "zero"]]},
              {"Id": 4, "Items": [[32776]]}],
  })"));
  EXPECT_EQ(L"", pack().GetAuthor());
  // None of the five entries for 3001 is a pair of a number and a text: one lacks the text, one
  // has a number for it, one has a text as id, one is no array and one has three elements.
  EXPECT_EQ(L"Built-in text", GetLocalizedString(IDS_TEST_BUILT_IN));
  // The id "5" in quotes is not taken as window 5.
  EXPECT_EQ(L"Default", GetLocalizedWindowCaption(5, L"Default"));
  EXPECT_EQ(L"Popup", GetLocalizedWindowCaption(6));
  for (int control : {301, 302, 303, 304})
    EXPECT_EQ(L"fallback", GetLocalizedControlText(6, control, L"fallback")) << control;
  // The valid pair for 305 is kept although those before it were dropped.
  EXPECT_EQ(L"ok", GetLocalizedControlText(6, 305, L"fallback"));
  // An item whose text is not a text is kept with an empty one.
  EXPECT_EQ(L"item", GetLocalizedControlItemText(6, 306, 2, L"item"));
  EXPECT_EQ(L"item", GetLocalizedControlItemText(6, 306, 1, L"item"));
  // The entry for menu 11 is well formed, yet the default comes back: an id outside the accepted
  // range is ignored. Menu 4 is in range but its item has no text.
  EXPECT_EQ(L"Exit", GetLocalizedMenuItemText(11, 32776, L"Exit"));
  EXPECT_EQ(L"Exit", GetLocalizedMenuItemText(4, 32776, L"Exit"));
}

TEST_F(LanguagePackTest, ObserversHearOnlyOfSuccessfulParses) {
  CountingObserver observer;
  pack().AddObserver(&observer);
  // Adding the same observer twice registers it once, as the single call after the first good
  // parse shows.
  pack().AddObserver(&observer);
  EXPECT_FALSE(pack().Parse(L""));
  // A readable value is not enough; the outermost one must be an object.
  EXPECT_FALSE(pack().Parse(L"[1, 2]"));
  EXPECT_FALSE(pack().Parse(L"nonsense"));
  EXPECT_EQ(0, observer.calls);
  // An object without members is a valid pack, so observers hear of it.
  EXPECT_TRUE(pack().Parse(L"{}"));
  EXPECT_EQ(1, observer.calls);
  pack().RemoveObserver(&observer);
  EXPECT_TRUE(pack().Parse(L"{}"));
  EXPECT_EQ(1, observer.calls);
}

// A pack folder of its own under the test program's "Locales".
class PackFolder {
 public:
  PackFolder() {
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder(module);
    // Cutting at the last backslash turns the path of the test program into its folder.
    folder.resize(folder.find_last_of(L'\\'));
    locales_ = folder + L"\\Locales";
    // The process id keeps test programs that run at the same time out of each other's folder.
    name_ = L"TestPack" + std::to_wstring(::GetCurrentProcessId());
    // CreateDirectoryW makes one level per call, so "Locales" has to come before the pack folder.
    // A "Locales" that already exists makes the first call fail, which does no harm.
    path_ = locales_ + L"\\" + name_;
    ::CreateDirectoryW(locales_.c_str(), nullptr);
    ::CreateDirectoryW(path_.c_str(), nullptr);
  }
  // Only an empty folder can be removed, so the two files that the test may have written go first.
  // "Locales" itself stays.
  ~PackFolder() {
    ::DeleteFileW((path_ + L"\\lang.json").c_str());
    ::DeleteFileW((path_ + L"\\help.txt").c_str());
    ::RemoveDirectoryW(path_.c_str());
  }
  const std::wstring& name() const { return name_; }
  std::wstring File(const wchar_t* file) const { return path_ + L"\\" + file; }

 private:
  std::wstring locales_;
  std::wstring name_;
  std::wstring path_;
};

TEST_F(LanguagePackTest, LoadReadsThePackFolder) {
  PackFolder folder;
  CountingObserver observer;
  pack().AddObserver(&observer);

  // Missing file: the pack stays empty, nobody is told.
  EXPECT_FALSE(pack().Load(folder.name()));
  EXPECT_EQ(L"", pack().GetFolder());
  EXPECT_EQ(0, observer.calls);

  ASSERT_TRUE(WriteTextFile(folder.File(L"lang.json"), kFullPack));
  ASSERT_TRUE(pack().Load(folder.name()));
  EXPECT_EQ(folder.name(), pack().GetFolder());
  EXPECT_EQ(1, observer.calls);
  EXPECT_FALSE(HasLocalizedHelp());
  // The help file is looked for at the time of the call: it appears after Load and is found
  // without loading again.
  ASSERT_TRUE(WriteTextFile(folder.File(L"help.txt"), L"Hilfe"));
  EXPECT_TRUE(HasLocalizedHelp());

  // A broken file empties what an earlier pack held.
  ASSERT_TRUE(WriteTextFile(folder.File(L"lang.json"), L"\"just a text\""));
  // A lone JSON string parses but is no object, so Load fails.
  EXPECT_FALSE(pack().Load(folder.name()));
  EXPECT_EQ(L"", pack().GetFolder());
  EXPECT_EQ(L"Built-in text", GetLocalizedString(IDS_TEST_BUILT_IN));
  // Observers are not told that the failed load emptied the pack; the count is still 1.
  EXPECT_EQ(1, observer.calls);
  pack().RemoveObserver(&observer);
}

std::wstring WindowText(HWND window) {
  // The zeroed buffer gives an empty text if the call fails, and longer texts are cut to 255
  // characters.
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return text;
}

// Returning FALSE leaves each message to the default handling of the dialog manager.
INT_PTR CALLBACK TestDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Owns a modeless dialog made from the test template and destroys it at the end of the scope. The
// handle is null when creation failed, so tests assert it before use.
class DialogWindow {
 public:
  DialogWindow()
      : hwnd_(::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST_LOCALIZE),
                                   nullptr, TestDialogProc, 0)) {}
  ~DialogWindow() {
    if (hwnd_) ::DestroyWindow(hwnd_);
  }
  HWND hwnd() const { return hwnd_; }
  std::wstring Item(int id) const { return WindowText(::GetDlgItem(hwnd_, id)); }

 private:
  HWND hwnd_;
};

TEST_F(LanguagePackTest, LocalizeDialogSetsCaptionAndItemTexts) {
  ASSERT_TRUE(pack().Parse(kFullPack));
  DialogWindow dialog;
  ASSERT_NE(nullptr, dialog.hwnd());
  EXPECT_TRUE(LocalizeDialog(dialog.hwnd(), 5));
  EXPECT_EQ(L"Woerterbuch", WindowText(dialog.hwnd()));
  EXPECT_EQ(L"Beschriftung", dialog.Item(IDC_TEST_LABEL));
  EXPECT_EQ(L"Knopf", dialog.Item(IDC_TEST_BUTTON));
  // The pack has no entry for this button, so it keeps the text of the template.
  EXPECT_EQ(L"OK", dialog.Item(IDOK));
}

TEST_F(LanguagePackTest, LocalizeDialogWithoutCaptionOrEntry) {
  ASSERT_TRUE(pack().Parse(kFullPack));
  DialogWindow dialog;
  ASSERT_NE(nullptr, dialog.hwnd());
  // The entry of window 2 has no caption: the dialog keeps its own.
  EXPECT_TRUE(LocalizeDialog(dialog.hwnd(), 2));
  // The caption look-up would answer with an empty text for window 2, but LocalizeDialog does not
  // write that over the existing caption.
  EXPECT_EQ(L"Built-in caption", WindowText(dialog.hwnd()));
  // The pack has no window 1, so the call returns false and the controls keep their texts.
  EXPECT_FALSE(LocalizeDialog(dialog.hwnd(), 1));
  EXPECT_EQ(L"Built-in label", dialog.Item(IDC_TEST_LABEL));
  EXPECT_FALSE(LocalizeDialog(nullptr, 5));
}

TEST(FormatLocalizedTextTest, FillsOnlyPercentS) {
  // Values fill "%s" from left to right. A "%s" with no value left stays as written, and so do
  // "%d", "%n" and "%%", which a printf-style function would interpret.
  struct Case {
    const wchar_t* pattern;
    const wchar_t* expected;
  } cases[] = {
      {L"No results found for '%s'.", L"No results found for 'Haus'."},
      {L"%s -> %s", L"Haus -> house"},
      {L"%s %s %s", L"Haus house %s"},
      {L"100% %d %n %x %% %S %1$s", L"100% %d %n %x %% %S %1$s"},
      {L"%", L"%"},
      {L"ends with %", L"ends with %"},
  };
  // Every row gets the same two values; one that is not needed, like "house" in the first row, is
  // ignored.
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, FormatLocalizedText(c.pattern, {L"Haus", L"house"})) << c.pattern;
  // A value holding "%s" is not filled again.
  EXPECT_EQ(L"[%s] [x]", FormatLocalizedText(L"[%s] [%s]", {L"%s", L"x"}));
}

}  // namespace
