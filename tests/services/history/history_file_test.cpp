/*
 * Fixes the JSON form of the translation history and how loading treats files that are missing,
 * damaged or too long. The file is a byte order mark and an array of entries, each with its text,
 * an array of results and a favourite flag. The tests save or write such a file, load it into a
 * fresh History and compare texts, results, observer events or bytes. A load can fail and still
 * bring in entries, so the return value and the contents are checked separately.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/paths/data_folder.h"
#include "services/history/history.h"
#include "tests/services/history/history_test_util.h"
#include "tests/support/test_paths.h"

namespace {

using history_test::Record;
using history_test::RecordingObserver;
using history_test::Texts;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

const std::string kBom = "\xEF\xBB\xBF";

class HistoryFileTest : public ::testing::Test {
 protected:
  std::wstring Path() const { return folder_.Child(L"History.json"); }

  // Adds the byte order mark itself, so an empty json gives a file of just those three bytes. The
  // write is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
  bool LoadText(History& history, const std::string& json) {
    EXPECT_TRUE(WriteFileBytes(Path(), kBom + json));
    return history.LoadFrom(Path());
  }

  TempFolder folder_;
};

TEST_F(HistoryFileTest, SavesCompactUtf8AndLoadsItBack) {
  History history;
  // The numbers are service, source and target, in the order the file has them. The first two
  // records share their text and so become one entry with two results.
  TranslationRecord first = Record(L"caf\u00e9 \"x\"", 3, 17, 46, L"\u043a\u0430\u0444\u0435");
  TranslationRecord second = Record(L"caf\u00e9 \"x\"", 5, 17, 20, L"Kaffee");
  TranslationRecord other = Record(L"b", 1, 2, 3, L"c");
  history.Add(&first);
  history.Add(&second);
  history.Add(&other);
  history.ToggleFavorite(L"b", nullptr);
  ASSERT_TRUE(history.SaveTo(Path()));

  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path(), bytes));
  // Each result is an array of its three numbers and the translation, and the favourite flag ends
  // the entry. Quotes are escaped, while other characters are plain UTF-8.
  EXPECT_EQ(kBom +
                "[[\"caf\xC3\xA9 \\\"x\\\"\",[[3,17,46,\"\xD0\xBA\xD0\xB0\xD1\x84\xD0\xB5\"],"
                "[5,17,20,\"Kaffee\"]],false],[\"b\",[[1,2,3,\"c\"]],true]]",
            bytes);

  History loaded;
  RecordingObserver observer;
  loaded.AddObserver(&observer);
  ASSERT_TRUE(loaded.LoadFrom(Path()));
  // Loading tells only of the reset cursor, never of each entry.
  EXPECT_EQ((std::vector<std::wstring>{L"current:none"}), observer.events);
  EXPECT_EQ(Texts(history), Texts(loaded));
  const HistoryEntry* entry = loaded.FindByText(first.text);
  ASSERT_EQ(2u, entry->results.size());
  EXPECT_EQ(5, entry->results[1].serviceId);
  EXPECT_EQ(20, entry->results[1].target);
  EXPECT_EQ(L"Kaffee", entry->results[1].translation);
  EXPECT_TRUE(loaded.IsFavorite(L"b"));
  EXPECT_FALSE(loaded.IsFavorite(first.text));
  // The observer was declared after the history and is destroyed before it, so it must be taken
  // off first.
  loaded.RemoveObserver(&observer);
}

TEST_F(HistoryFileTest, DataFolderFile) {
  SetDataDirForTesting(folder_.path());
  History history;
  TranslationRecord record = Record(L"word");
  history.Add(&record);
  EXPECT_TRUE(history.Save());
  History loaded;
  EXPECT_TRUE(loaded.Load());
  SetDataDirForTesting(L"");
  EXPECT_EQ((std::vector<std::wstring>{L"word"}), Texts(loaded));
}

TEST_F(HistoryFileTest, MissingFileIsAnEmptyHistory) {
  History history;
  RecordingObserver observer;
  history.AddObserver(&observer);
  EXPECT_TRUE(history.LoadFrom(Path()));
  EXPECT_TRUE(history.IsEmpty());
  // Not even the cursor reset is announced, unlike after loading a file that exists.
  EXPECT_TRUE(observer.events.empty());
  history.RemoveObserver(&observer);
}

TEST_F(HistoryFileTest, UnusableFilesFail) {
  // Each of these lacks an array at the top, which makes the whole file unusable.
  for (const char* json : {"{\"a\": 1}", "", "\"text\"", "12"}) {
    History history;
    EXPECT_FALSE(LoadText(history, json)) << json;
    EXPECT_TRUE(history.IsEmpty());
  }
}

TEST_F(HistoryFileTest, MoreEntriesThanCapacityKeepsTheNewest) {
  std::string json = "[";
  for (int i = 0; i < 300; ++i)
    json += (i ? ",[\"t" : "[\"t") + std::to_string(i) + "\",[[1,2,3,\"x\"]],false]";
  json += "]";
  History history;
  ASSERT_TRUE(LoadText(history, json));
  // The default capacity is 200, so of t0 to t299 the first hundred are dropped.
  ASSERT_EQ(200u, history.GetCount());
  EXPECT_EQ(L"t100", history.GetEntryAt(history.GetHeadPosition())->text);
  EXPECT_EQ(L"t299", history.GetEntryAt(history.GetTailPosition())->text);
}

TEST_F(HistoryFileTest, MalformedPartsAreSkipped) {
  History history;
  // The limit is applied to the elements of the file before they are checked. The two "dropped"
  // entries fall away, then the 7 and the entry whose text is 42 are rejected, which leaves four
  // entries and not six.
  history.SetCapacity(6);
  // Eight elements, of which the newest six are read; the non-array one
  // still takes a place.
  const char* json =
      "[[\"dropped\",[],false],[\"also dropped\",[],false],"
      "[\"no results\",{\"a\":1},true],"
      "7,"
      "[42,[[1,2,3,\"x\"]],false],"
      "[\"mixed\",[[1,2,3,\"ok\"],5,[1,\"2\",3,\"bad source\"],[1,2,3],[4,5,6,7],[7,8,9,\"ok "
      "too\"]]],"
      "[\"short\"],"
      "[\"last\",[[1,2,3,\"x\"]],\"yes\"]]";
  // A damaged entry is reported, but the entries after it still load.
  EXPECT_FALSE(LoadText(history, json));
  EXPECT_EQ((std::vector<std::wstring>{L"no results", L"mixed", L"short", L"last"}),
            Texts(history));

  // An object in place of the results gives an entry without results, and its flag is still read.
  const HistoryEntry* no_results = history.FindByText(L"no results");
  EXPECT_TRUE(no_results->results.empty());
  EXPECT_TRUE(no_results->favorite);
  // Two of the six results survive. The others are a bare number, one with a string as source, one
  // without a translation and one whose translation is a number. The missing flag reads as false.
  const HistoryEntry* mixed = history.FindByText(L"mixed");
  ASSERT_EQ(2u, mixed->results.size());
  EXPECT_EQ(L"ok", mixed->results[0].translation);
  EXPECT_EQ(L"ok too", mixed->results[1].translation);
  EXPECT_FALSE(mixed->favorite);
  // "yes" is a string and not a boolean, so it does not make the entry a favourite.
  EXPECT_FALSE(history.FindByText(L"last")->favorite);
}

TEST_F(HistoryFileTest, ADamagedFileIsKeptBesideAtTheFirstSave) {
  // A semicolon in place of the comma after the first entry ends the array.
  const std::string original =
      kBom + "[[\"one\",[[1,2,3,\"eins\"]],false];[\"two\",[],true],[\"three\",[],false]]";
  // The first has the wrong kind of value at the top, the second a good entry followed by one
  // whose text is a number.
  const char* unusable[] = {"{\"a\": 1}", "[[\"one\",[],false],[42,[],false]]"};
  for (const std::string& bytes : {original, kBom + unusable[0], kBom + unusable[1]}) {
    SCOPED_TRACE(bytes);
    ASSERT_TRUE(WriteFileBytes(Path(), bytes));
    ::DeleteFileW((Path() + L".bad").c_str());
    History history;
    // The result is left unchecked because it differs between the cases: the file with the
    // semicolon loads with true, as shown further down, while an object at the top fails.
    history.LoadFrom(Path());
    TranslationRecord record = Record(L"new");
    history.Add(&record);
    ASSERT_TRUE(history.SaveTo(Path()));
    std::string kept;
    ASSERT_TRUE(ReadFileBytes(Path() + L".bad", kept));
    EXPECT_EQ(bytes, kept);
    History reloaded;
    // The saved file is sound again: it loads without complaint and with as many entries as the
    // history that wrote it.
    EXPECT_TRUE(reloaded.LoadFrom(Path()));
    EXPECT_EQ(history.GetCount(), reloaded.GetCount());
  }
  History history;
  ASSERT_TRUE(WriteFileBytes(Path(), original));
  EXPECT_TRUE(history.LoadFrom(Path()));
  EXPECT_EQ(std::vector<std::wstring>{L"one"}, Texts(history));

  // A clean file is written over without a copy.
  ASSERT_TRUE(history.SaveTo(Path()));
  ::DeleteFileW((Path() + L".bad").c_str());
  // The copy made by the save above has just been deleted, so one found at the end could only come
  // from these two saves after a clean load.
  History clean;
  ASSERT_TRUE(clean.LoadFrom(Path()));
  ASSERT_TRUE(clean.SaveTo(Path()));
  ASSERT_TRUE(clean.SaveTo(Path()));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((Path() + L".bad").c_str()));
}

TEST_F(HistoryFileTest, WriteFailureIsReported) {
  History history;
  TranslationRecord record = Record(L"word");
  history.Add(&record);
  // The folder does not exist and is not created, so the save must return false.
  EXPECT_FALSE(history.SaveTo(folder_.Child(L"no such folder\\History.json")));
}

}  // namespace
