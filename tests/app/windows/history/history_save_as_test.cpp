/*
 * Exports the history through script plug-ins written to a temporary folder and reads the
 * resulting bytes back. Some tests press the window's button, others call SaveHistoryAs with their
 * own plug-in list; both end in a scripted dialog that supplies the name and type. Between them
 * they cover the added extension, the question before replacing a file, the failure report and the
 * path remembered in the options.
 */
#include "app/windows/history/history_save_as.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "resources/resource.h"
#include "services/providers/history_export.h"
#include "tests/app/windows/history/history_fixture.h"

namespace history_tests {
namespace {

// The marker keeps a missing file apart from an empty one in a failure message.
std::string Read(const std::wstring& path) {
  std::string bytes;
  if (!testing_support::ReadFileBytes(path, bytes)) return "<missing>";
  return bytes;
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(HistoryWindowTest, SaveAsWritesThroughTheChosenPluginAndAddsItsExtension) {
  WritePlugin(L"a.js", LinePlugin("Text", "txt"));
  WritePlugin(L"b.js", LinePlugin("Web page", "html"));
  AddResult(L"one", 3, L"eins");
  AddResult(L"one", 7, L"ein");
  AddResult(L"two", 3, L"zwei");
  Open();
  ASSERT_TRUE(::IsWindowEnabled(Item(IDC_HISTORY_SAVE_AS)));

  testing_support::TempFolder out;
  // The name has no extension, and the dialog's default answer is type 1, the first one in the
  // filter.
  dialog_.answerPath = out.Child(L"saved");
  Command(IDC_HISTORY_SAVE_AS, BN_CLICKED);
  ASSERT_EQ(dialog_.asked, 1);
  EXPECT_NE(dialog_.shownFilter.find(L"Web page (*.html)"), std::wstring::npos);
  EXPECT_NE(dialog_.shownFilter.find(L"Text (*.txt)"), std::wstring::npos);
  // Nothing has been saved yet, so the proposal is a default name in the data folder and no type
  // is chosen.
  EXPECT_EQ(dialog_.proposedPath, data_.Child(L"History"));
  EXPECT_EQ(dialog_.proposedType, 0u);

  // The order of the plug-ins is not assumed: the filter shown tells which one type 1 stands for.
  // Both write the same lines, so just the extension differs.
  const bool txtFirst = dialog_.shownFilter.find(L"Text") < dialog_.shownFilter.find(L"Web");
  const std::wstring written = out.Child(txtFirst ? L"saved.txt" : L"saved.html");
  // After the three bytes of the UTF-8 mark, "one" numbers its results 0/2 and 1/2 and closes as
  // entry #0/2; "two" has the single result 0/1 and closes as #1/2.
  EXPECT_EQ(Read(written),
            "\xEF\xBB\xBF<one (English) 0/2 Third: eins [German] 1/2 Seventh: ein [German] #0/2\n"
            "two (English) 0/1 Third: zwei [German] #1/2\n>");
  EXPECT_TRUE(dialog_.failures.empty());
  EXPECT_EQ(GetOptions().save_history_path, written);

  // The saved name comes back without its extension, its type chosen.
  dialog_.accept = false;
  Command(IDC_HISTORY_SAVE_AS, BN_CLICKED);
  // Type 1 is found again from the extension of the remembered path.
  EXPECT_EQ(dialog_.proposedPath, out.Child(L"saved"));
  EXPECT_EQ(dialog_.proposedType, 1u);
}

// Breaks the plug-in while the user picks the name.
class BreakingDialog : public ScriptedSaveDialog {
 public:
  std::wstring plugin;
  bool Ask(HWND owner, const std::wstring& filter, DWORD& type, std::wstring& path) override {
    const bool ok = ScriptedSaveDialog::Ask(owner, filter, type, path);
    // The filter was built before the dialog was asked, so the script was still good then; the
    // export afterwards meets the broken text.
    EXPECT_TRUE(testing_support::WriteFileBytes(plugin, "function ( {"));
    return ok;
  }
};

TEST_F(HistoryWindowTest, AFailedExportIsReportedAndLeavesTheNameAlone) {
  const std::wstring plugin = WritePlugin(L"a.js", LinePlugin("Text", "txt"));
  AddResult(L"one", 3, L"eins");
  Open();
  testing_support::TempFolder out;

  BreakingDialog breaking;
  breaking.plugin = plugin;
  // The name already ends with the extension, so the failure is reported under just this path.
  breaking.answerPath = out.Child(L"older.txt");
  ASSERT_TRUE(testing_support::WriteFileBytes(breaking.answerPath, "older"));
  window_.SetSaveDialog(&breaking);
  Command(IDC_HISTORY_SAVE_AS, BN_CLICKED);
  ASSERT_EQ(breaking.asked, 1);
  EXPECT_EQ(breaking.failures, (std::vector<std::wstring>{out.Child(L"older.txt")}));
  // A failed script must not cost the user the old file, so its content has to survive.
  EXPECT_EQ(Read(out.Child(L"older.txt")), "older");

  // A folder that is not there.
  ASSERT_TRUE(testing_support::WriteFileBytes(plugin, LinePlugin("Text", "txt")));
  // The plug-in is whole again, which leaves the missing folder as the cause. The report names the
  // extended path, gone\file.txt, not the one typed.
  dialog_.answerPath = out.Child(L"gone\\file");
  EXPECT_FALSE(windows::SaveHistoryAs(hwnd(), {plugin}, dialog_));
  EXPECT_EQ(dialog_.failures, (std::vector<std::wstring>{out.Child(L"gone\\file.txt")}));
  EXPECT_FALSE(Exists(out.Child(L"gone\\file.txt")));
  // The window outlives the local dialog, so it gets the fixture's one back before this scope
  // ends.
  window_.SetSaveDialog(&dialog_);
}

TEST_F(HistoryWindowTest, AFileUnderTheExtendedNameIsReplacedOnlyWhenTheUserAgrees) {
  const std::wstring plugin = WritePlugin(L"a.js", LinePlugin("Text", "txt"));
  AddResult(L"one", 3, L"eins");
  testing_support::TempFolder out;
  const std::wstring existing = out.Child(L"saved.txt");
  ASSERT_TRUE(testing_support::WriteFileBytes(existing, "older"));

  // The dialog returns "saved", but the file to be written is "saved.txt", which the dialog has
  // not seen; that is why a second question is needed.
  dialog_.answerPath = out.Child(L"saved");
  dialog_.replace = false;
  EXPECT_FALSE(windows::SaveHistoryAs(nullptr, {plugin}, dialog_));
  EXPECT_EQ(dialog_.replaceAsked, std::vector<std::wstring>{existing});
  EXPECT_EQ(Read(existing), "older");
  // Declining is the user's choice and counts as no failure, though the call returns false.
  EXPECT_TRUE(dialog_.failures.empty());

  dialog_.replace = true;
  EXPECT_TRUE(windows::SaveHistoryAs(nullptr, {plugin}, dialog_));
  EXPECT_NE(Read(existing), "older");

  // A name the dialog itself asked about is not asked again.
  dialog_.replaceAsked.clear();
  dialog_.answerPath = existing;
  EXPECT_TRUE(windows::SaveHistoryAs(nullptr, {plugin}, dialog_));
  EXPECT_TRUE(dialog_.replaceAsked.empty());
}

TEST_F(HistoryWindowTest, TheShippedPluginsWriteTheTextsAndTranslations) {
  std::vector<std::wstring> shipped;
  ASSERT_TRUE(LoadHistoryExportScriptsFrom(testing_support::ProgramFolder() + L"\\Plugins\\History",
                                           shipped));
  if (shipped.empty()) GTEST_SKIP() << "no export plug-ins are shipped";
  AddResult(L"house", 3, L"Haus");
  AddResult(L"tree", 7, L"Baum");
  testing_support::TempFolder out;
  for (size_t i = 0; i < shipped.size(); ++i) {
    ScriptedSaveDialog dialog;
    // A name per plug-in, export0, export1 and so on, keeps the outputs apart.
    dialog.answerPath = out.Child(L"export" + std::to_wstring(i));
    // File types count from 1, so plug-in i is type i + 1.
    dialog.answerType = static_cast<DWORD>(i + 1);
    ASSERT_TRUE(windows::SaveHistoryAs(nullptr, shipped, dialog)) << shipped[i].c_str();
    // The extension is the plug-in's own, so the final path is taken from the options.
    const std::wstring saved = GetOptions().save_history_path;
    const std::string bytes = Read(saved);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    for (const char* text : {"house", "Haus", "tree", "Baum"})
      EXPECT_NE(bytes.find(text), std::string::npos) << text << " in " << saved.c_str();
    // The plain-text one, line by line.
    if (saved.size() > 4 && saved.substr(saved.size() - 4) == L".txt") {
      EXPECT_EQ(bytes.substr(3),
                "house\r\n  [Third, English - German] Haus\r\n\r\n"
                "tree\r\n  [Seventh, English - German] Baum\r\n\r\n");
    }
  }
}

TEST_F(HistoryWindowTest, WithoutPluginsThereIsNoSaveAs) {
  // The content is a working plug-in, so it is the file name that keeps it out.
  WritePlugin(L"notes.txt", LinePlugin("Not a plug-in", "no"));
  Open();
  EXPECT_FALSE(::IsWindowEnabled(Item(IDC_HISTORY_SAVE_AS)));
  // An empty list ends the call before the dialog is asked.
  EXPECT_FALSE(windows::SaveHistoryAs(hwnd(), {}, dialog_));
  EXPECT_EQ(dialog_.asked, 0);
}

}  // namespace
}  // namespace history_tests
