// The shipped history export plug-ins, each run through the program's export
// on a small history whose texts need quoting and escaping, compared with the
// expected files byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/history/history.h"
#include "services/providers/history_export.h"
#include "tests/runtime/shipped_services.h"
#include "tests/support/test_paths.h"

namespace runtime_tests {
namespace {

// The plug-ins are read from the program's own folder, so the tests run the scripts that ship and
// not copies of them.
std::wstring PluginsFolder() { return testing_support::ProgramFolder() + L"\\Plugins\\History"; }

// Returns void because ASSERT_TRUE needs that. A failed assertion ends this helper but not the
// calling test, which goes on with a shorter history.
void Add(History& history, const std::wstring& text, int service, LanguageId source,
         const std::wstring& translation, LanguageId target) {
  TranslationRecord record;
  record.serviceId = service;
  record.text = text;
  record.source = source;
  record.translation = translation;
  record.target = target;
  ASSERT_TRUE(history.Add(&record));
}

TEST(HistoryPluginsTest, EachShippedPluginLoadsAndOffersItsFileType) {
  std::vector<std::wstring> paths;
  ASSERT_TRUE(LoadHistoryExportScriptsFrom(PluginsFolder(), paths));
  // An exact count, so a plug-in added to the folder has to be entered here and in the two lists
  // below.
  ASSERT_EQ(paths.size(), 3u);
  const std::wstring filter = BuildHistoryExportFilter(paths);
  for (const wchar_t* type : {L"Text file (*.txt)", L"Web page (*.html)", L"CSV file (*.csv)"})
    EXPECT_NE(filter.find(type), std::wstring::npos) << type;
  // A result of 0 stands for no match. The upper-case "HTML" shows that the case of the extension
  // does not matter.
  for (const wchar_t* name : {L"out.txt", L"out.HTML", L"out.csv"})
    EXPECT_NE(FindHistoryScriptForExtension(paths, name), 0u) << name;
}

TEST(HistoryPluginsTest, ExportsMatchTheExpectedFiles) {
  History history;
  // The first two records share text and source but differ in service and target, so both must
  // appear in the export. Quotes, comma, angle brackets and the line break each need care in at
  // least one of the formats.
  Add(history, L"He said \"yes, <now>\"\r\nand left", 1, 17, L"Il a dit \xAB oui \xBB & parti", 21);
  Add(history, L"He said \"yes, <now>\"\r\nand left", 2, 17, L"Dijo \"s\xED\", ahora", 50);
  // Ends in a character outside the basic plane, a surrogate pair here that must become a single
  // four-byte UTF-8 sequence in the file.
  Add(history, L"\x041C\x0438\x0440, \x0434\x0440\x0443\x0436\x0431\x0430", 1, 46,
      L"\x5E73\x548C\x3001\x53CB\x60C5 \xD83D\xDE00", 33);
  // Any id but 1 gets a name with a comma and quotes, so the service column needs quoting as well
  // as the texts.
  auto names = [](ServiceId id) {
    return id == 1 ? std::wstring(L"MyMemory") : std::wstring(L"Apertium, \"beta\"");
  };
  testing_support::TempFolder out;
  // Each name serves three times: "Csv" gives the plug-in Csv.js, the output file Csv and the
  // expected file Csv.expected.
  for (const wchar_t* name : {L"Text", L"Html", L"Csv"}) {
    SCOPED_TRACE(std::string(name, name + wcslen(name)));
    const std::wstring plugin = PluginsFolder() + L"\\" + name + L".js";
    const std::wstring path = out.Child(name);
    ASSERT_TRUE(ExportHistoryWithScript(plugin, history, names, path));
    std::string written;
    ASSERT_TRUE(testing_support::ReadFileBytes(path, written));
    const std::string expected = ReadFixtureBytes(std::wstring(L"exports\\") + name + L".expected");
    // The export begins with the UTF-8 byte order mark. It is added here, so the expected files
    // must be kept without one.
    EXPECT_EQ(written, "\xEF\xBB\xBF" + expected);
    // After a deliberate change of a plug-in, its new output can be kept in a
    // folder this names and read over before it becomes the expected file.
    if (const char* keep = getenv("VERBALYNX_KEEP_EXPORTS"))
      testing_support::WriteFileBytes(std::wstring(keep, keep + strlen(keep)) + L"\\" + name,
                                      written);
  }
}

TEST(HistoryPluginsTest, EmptyHistoryGivesHeaderAndFooterOnly) {
  History history;
  testing_support::TempFolder out;
  const std::wstring path = out.Child(L"empty.csv");
  // With no records there is no service to name, so the callback can return an empty text.
  ASSERT_TRUE(ExportHistoryWithScript(
      PluginsFolder() + L"\\Csv.js", history, [](ServiceId) { return std::wstring(); }, path));
  std::string written;
  ASSERT_TRUE(testing_support::ReadFileBytes(path, written));
  // The escape \xBF ends at the "T" because that is no hex digit. A heading starting with a letter
  // from A to F would be drawn into the escape and need a split literal.
  EXPECT_EQ(written, "\xEF\xBB\xBFText,Source language,Service,Translation,Target language\r\n");
}

}  // namespace
}  // namespace runtime_tests
