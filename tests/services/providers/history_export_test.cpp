/*
 * Checks how script plug-ins export the translation history to a text file. Each test writes small
 * plug-ins into a scratch folder, then lists them, builds a file dialog filter from them, finds
 * one by extension or runs one over a history. The export tests compare the whole output, so the
 * order of the plug-in calls is checked along with their arguments: header, then begin, results
 * and end for each entry, then footer.
 */
#include "services/providers/history_export.h"

#include <gtest/gtest.h>

#include "services/history/history.h"
#include "services/providers/history_script.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::TempFolder;

// A plug-in of the given file type, with any further functions.
std::string Plugin(const std::string& description, const std::string& extension,
                   const std::string& more = "") {
  return "function historyFileDescription() { return '" + description +
         "'; }\nfunction historyFileExtension() { return '" + extension + "'; }\n" + more;
}

class HistoryExportTest : public ::testing::Test {
 protected:
  // Returns the full path so that calls can be put straight into a list of plug-ins. It uses
  // EXPECT because the ASSERT macros need a function that returns void.
  std::wstring Write(const std::wstring& name, const std::string& code) {
    std::wstring path = folder_.Child(name);
    EXPECT_TRUE(testing_support::WriteFileBytes(path, code));
    return path;
  }
  static void Add(History& history, const std::wstring& text, int service, LanguageId source,
                  const std::wstring& translation, LanguageId target) {
    TranslationRecord record;
    record.serviceId = service;
    record.text = text;
    record.source = source;
    record.translation = translation;
    record.target = target;
    ASSERT_TRUE(history.Add(&record));
  }
  // Runs the code as a plug-in and returns what it wrote, without the UTF-8 byte order mark that
  // must open the file. Service 3 has a name here and any other id gets an empty one, which shows
  // in the expected output.
  std::string Export(const std::string& code, const History& history) {
    const std::wstring plugin = Write(L"export.js", code);
    const std::wstring out = folder_.Child(L"out.txt");
    auto names = [](ServiceId id) { return id == 3 ? std::wstring(L"Third") : std::wstring(); };
    EXPECT_TRUE(ExportHistoryWithScript(plugin, history, names, out));
    std::string bytes;
    EXPECT_TRUE(testing_support::ReadFileBytes(out, bytes));
    EXPECT_EQ("\xEF\xBB\xBF", bytes.substr(0, 3));
    return bytes.substr(3);
  }

  TempFolder folder_;
};

TEST_F(HistoryExportTest, ListsTheScriptsThatLoad) {
  Write(L"good.js", Plugin("Text", "txt"));
  Write(L"broken.js", "function ( {");
  // The code is a valid plug-in, so the file name alone keeps this one off the list.
  Write(L"notes.txt", Plugin("Not a plug-in", "no"));
  // The old entry must go: the call replaces the list rather than adding to it.
  std::vector<std::wstring> paths{L"stale"};
  ASSERT_TRUE(LoadHistoryExportScriptsFrom(folder_.path(), paths));
  ASSERT_EQ(1u, paths.size());
  EXPECT_EQ(folder_.Child(L"good.js"), paths[0]);

  // A folder that does not exist counts as success with no plug-ins, and it too empties the list.
  ASSERT_TRUE(LoadHistoryExportScriptsFrom(folder_.Child(L"missing"), paths));
  EXPECT_TRUE(paths.empty());
}

TEST_F(HistoryExportTest, TheFilterHoldsThePluginsThatFitInOrder) {
  const std::string longText(400, 'D');
  const std::vector<std::wstring> paths = {
      Write(L"a.js", Plugin("Web page", "html")),
      Write(L"b.js", Plugin(longText, "one")),
      Write(L"c.js", Plugin(longText, "two")),
      // 414 + 5 for this one would pass the limit; the short one after it
      // goes with it.
      Write(L"d.js", Plugin(longText, "six")),
      Write(L"e.js", Plugin("Text", "txt")),
  };
  const std::wstring filter = BuildHistoryExportFilter(paths);
  const std::wstring wideLong(longText.begin(), longText.end());
  // The lengths are given because the text holds null characters, at which a plain literal would
  // end. The first pair is 17 + 1 + 6 + 1 = 25 characters, and the last one counts one more null
  // that closes the whole filter.
  const std::wstring expected = std::wstring(L"Web page (*.html)\0*.html\0", 25) + wideLong +
                                std::wstring(L" (*.one)\0*.one\0", 15) + wideLong +
                                std::wstring(L" (*.two)\0*.two\0\0", 16);
  EXPECT_EQ(expected, filter);
  // Without plug-ins just the closing null is left.
  EXPECT_EQ(std::wstring(1, L'\0'), BuildHistoryExportFilter({}));
}

TEST_F(HistoryExportTest, FindsThePluginByTheFileNamesExtension) {
  const std::vector<std::wstring> paths = {
      Write(L"a.js", Plugin("Web page", "html")),
      Write(L"b.js", Plugin("Text", "txt")),
      Write(L"c.js", Plugin("Text again", "TXT")),
  };
  struct Case {
    const wchar_t* name;
    // Position counted from 1, as in a file dialog's filter index; 0 means that no plug-in fits.
    // Case is ignored and the first match wins, so "TXT" gives 2 although the third plug-in fits
    // as well. A dot in a folder name does not start an extension.
    size_t index;
  } cases[] = {
      {L"C:\\out\\history..TXT", 2}, {L"page.Html", 1}, {L"history.csv", 0},
      {L"C:\\out.d\\history", 0},    {L"history", 0},   {L"archive.html.txt", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.index, FindHistoryScriptForExtension(paths, c.name)) << c.name;
}

TEST_F(HistoryExportTest, WritesEveryEntryAndResultThroughThePlugin) {
  History history;
  Add(history, L"hello", 3, kLanguageEnglish, L"privet", kLanguageRussian);
  // Same text and source language as the record before, so both become results of one entry: two
  // entries come out of three records.
  Add(history, L"hello", 4, kLanguageEnglish, L"hallo", 23);
  Add(history, L"\x043C\x0438\x0440", 3, kLanguageRussian, L"peace", kLanguageEnglish);
  // Each function prints its arguments with separators, so a swapped or missing one changes the
  // output. The typeof shows that count arrives as a number, not as text.
  const std::string code = Plugin("T", "t", R"(
      function historyHeader() { return "<"; }
      function historyItemBegin(text, source) { return "[" + text + "|" + source; }
      function historyItem(service, text, source, translation, target, count, index) {
        return "{" + service + "|" + text + "|" + source + "|" + translation + "|" + target +
               "|" + (typeof count) + count + "|" + index + "}";
      }
      function historyItemEnd(count, index) { return count + "/" + index + "]"; }
      function historyFooter() { return ">"; })");
  // For a result the count is that of its entry's results, 2 and then 1. At the end of an entry it
  // is the number of entries, so the two entries close with 2/0 and 2/1.
  EXPECT_EQ(
      "<[hello|English{Third|hello|English|privet|Russian|number2|0}"
      "{|hello|English|hallo|German|number2|1}2/0]"
      "[\xD0\xBC\xD0\xB8\xD1\x80|Russian{Third|\xD0\xBC\xD0\xB8\xD1\x80|Russian|peace|English|"
      "number1|0}2/1]>",
      Export(code, history));
}

TEST_F(HistoryExportTest, MissingOrFailingFunctionsAddNothing) {
  History empty;
  const std::string frame = R"js(
      function historyHeader() { return "head"; }
      function historyFooter() { return "foot"; })js";
  // An empty history still gets its header and footer.
  EXPECT_EQ("headfoot", Export(Plugin("T", "t", frame), empty));

  History history;
  Add(history, L"one", 1, kLanguageEnglish, L"eins", 23);
  // The exception loses the text of that one call; the end of the entry and the footer are still
  // written.
  const std::string partial = Plugin("T", "t", frame + R"js(
      function historyItemBegin(text) { return "(" + text; }
      function historyItemEnd() { return ")"; }
      function historyItem() { throw new Error("broken"); })js");
  EXPECT_EQ("head(one)foot", Export(partial, history));
  // A null result adds nothing, not the word "null". The script has no description, extension,
  // item or footer function and is still run.
  const std::string nulls = R"js(
      function historyHeader() { return null; }
      function historyItemBegin(text) { return "(" + text; }
      function historyItemEnd() { return ")"; })js";
  EXPECT_EQ("(one)", Export(nulls, history));
}

TEST_F(HistoryExportTest, APluginThatDoesNotLoadWritesNothing) {
  History history;
  const std::wstring plugin = Write(L"broken.js", "function ( {");
  const std::wstring out = folder_.Child(L"out.txt");
  EXPECT_FALSE(ExportHistoryWithScript(plugin, history, nullptr, out));
  EXPECT_FALSE(ExportHistoryWithScript(folder_.Child(L"missing.js"), history, nullptr, out));
  // The output file must not even be created, so a failed export leaves no empty file behind.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(out.c_str()));
}

}  // namespace
