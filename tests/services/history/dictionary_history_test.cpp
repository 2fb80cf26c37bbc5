/*
 * Exercises the list of looked-up words: how adding orders it, how a cursor walks through it, and
 * how it gets to a JSON file and back. The cursor is an index into the entries, oldest first.
 * After an add or a successful load of a file it stands one past the newest entry, so walking back
 * starts from the end. The file cases write exact bytes into a temporary folder, because the
 * damage they test lies in single characters.
 */
#include "services/history/dictionary_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/paths/data_folder.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

using Words = std::vector<std::wstring>;

DictionaryHistory With(const Words& words) {
  DictionaryHistory history;
  for (const std::wstring& word : words) history.Add(word);
  return history;
}

TEST(DictionaryHistoryTest, AddingMovesRepeatsAndSkipsUnfitTexts) {
  // The second "one" moves the word to the end instead of adding it twice. "One" counts as another
  // word, since case matters, and the empty text is ignored.
  DictionaryHistory history = With({L"one", L"two", L"one", L"One", L""});
  // The longest text accepted has 1024 characters: this one is skipped, and the one added below is
  // kept.
  history.Add(std::wstring(1025, L'x'));
  EXPECT_EQ((Words{L"two", L"one", L"One"}), history.entries());
  EXPECT_EQ(3u, history.cursor());
  history.Add(std::wstring(1024, L'x'));
  EXPECT_EQ(4u, history.entries().size());

  history.Clear();
  // The list holds 100 words, so the 101st add pushes out the oldest, word0.
  for (int i = 0; i < 101; ++i) history.Add(L"word" + std::to_wstring(i));
  ASSERT_EQ(100u, history.entries().size());
  EXPECT_EQ(L"word1", history.entries().front());
  EXPECT_EQ(L"word100", history.entries().back());
  EXPECT_EQ(100u, history.cursor());
}

TEST(DictionaryHistoryTest, BackSkipsTheShownWordAndForwardReturns) {
  DictionaryHistory history = With({L"one", L"two"});
  std::wstring word;
  EXPECT_TRUE(history.CanGoBack(L"two"));
  // The cursor starts at 2. Entry 1 is the word already shown, so the walk passes over it and
  // stops at entry 0.
  ASSERT_TRUE(history.Back(L"two", word));
  EXPECT_EQ(L"one", word);
  EXPECT_EQ(0u, history.cursor());
  EXPECT_FALSE(history.CanGoBack(L"one"));
  EXPECT_FALSE(history.Back(L"one", word));

  ASSERT_TRUE(history.CanGoForward());
  ASSERT_TRUE(history.Forward(word));
  EXPECT_EQ(L"two", word);
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_FALSE(history.Forward(word));

  // A walk that meets only the shown word ends at the start with nothing.
  word.clear();
  // The cursor is at 1 after the step forward, so CanGoBack says yes, but the only entry before it
  // is the shown word. Callers must therefore check what Back returns and not rely on CanGoBack
  // alone.
  EXPECT_TRUE(history.CanGoBack(L"one"));
  EXPECT_FALSE(history.Back(L"one", word));
  EXPECT_TRUE(word.empty());
  EXPECT_EQ(0u, history.cursor());
}

TEST(DictionaryHistoryTest, SingleEntry) {
  DictionaryHistory history = With({L"one"});
  std::wstring word;
  EXPECT_FALSE(history.CanGoBack(L"one"));
  EXPECT_FALSE(history.Back(L"one", word));
  EXPECT_FALSE(history.CanGoForward());

  // A shown word that is not in the list hides nothing, so even the single entry can be reached.
  ASSERT_TRUE(history.Back(L"typed", word));
  EXPECT_EQ(L"one", word);
  // Back again from the start must stop there, whatever is shown.
  EXPECT_FALSE(history.CanGoBack(L"typed"));
  EXPECT_FALSE(history.Back(L"typed", word));
  EXPECT_EQ(0u, history.cursor());

  DictionaryHistory empty;
  EXPECT_FALSE(empty.CanGoBack(L""));
  EXPECT_FALSE(empty.CanGoForward());
  EXPECT_FALSE(empty.Back(L"x", word));
  EXPECT_FALSE(empty.Forward(word));
}

// Each test gets its own fixture object and with it an empty folder.
class DictionaryHistoryFileTest : public ::testing::Test {
 protected:
  std::wstring Path() const { return folder_.Child(L"DictionaryHistory.json"); }
  TempFolder folder_;
};

TEST_F(DictionaryHistoryFileTest, SavesCompactUtf8AndLoadsItBack) {
  // Save and Load take no path but use the data folder, so that is pointed at the test's folder
  // for as long as both are needed.
  SetDataDirForTesting(folder_.path());
  DictionaryHistory history = With({L"caf\u00e9", L"say \"hi\""});
  EXPECT_TRUE(history.Save());
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path(), bytes));
  // The file starts with a UTF-8 byte order mark and has no spaces. The accented letter is written
  // as its two UTF-8 bytes, not as an escape.
  EXPECT_EQ("\xEF\xBB\xBF[\"caf\xC3\xA9\",\"say \\\"hi\\\"\"]", bytes);

  DictionaryHistory loaded;
  EXPECT_TRUE(loaded.Load());
  SetDataDirForTesting(L"");
  EXPECT_EQ(history.entries(), loaded.entries());
  EXPECT_EQ(2u, loaded.cursor());
}

TEST_F(DictionaryHistoryFileTest, LoadKeepsTheNewestStringsOnly) {
  // The number, the null and the nested array are passed over without making the load fail.
  std::string json = "\xEF\xBB\xBF[1, null, [\"nested\"], ";
  for (int i = 0; i < 150; ++i) json += (i ? ",\"w" : "\"w") + std::to_string(i) + "\"";
  json += "]";
  ASSERT_TRUE(WriteFileBytes(Path(), json));
  // A successful load replaces what was there: "before" is gone, and of the 150 strings the last
  // 100 remain, w50 to w149.
  DictionaryHistory history = With({L"before"});
  ASSERT_TRUE(history.LoadFrom(Path()));
  ASSERT_EQ(100u, history.entries().size());
  EXPECT_EQ(L"w50", history.entries().front());
  EXPECT_EQ(L"w149", history.entries().back());
  EXPECT_EQ(100u, history.cursor());
}

TEST_F(DictionaryHistoryFileTest, MissingOrUnusableFileKeepsTheEntries) {
  DictionaryHistory history = With({L"kept"});
  // A missing file counts as success but, unlike a loaded one, leaves the entries alone.
  EXPECT_TRUE(history.LoadFrom(Path()));
  EXPECT_EQ((Words{L"kept"}), history.entries());

  // Only an array at the top is accepted, so an object, an empty file and a bare string all fail.
  for (const char* json : {"{\"a\": [\"x\"]}", "", "\"x\""}) {
    ASSERT_TRUE(WriteFileBytes(Path(), json));
    EXPECT_FALSE(history.LoadFrom(Path())) << json;
    EXPECT_EQ((Words{L"kept"}), history.entries());
  }
  // Saving does not create the folder, it reports the failure.
  EXPECT_FALSE(history.SaveTo(folder_.Child(L"missing\\DictionaryHistory.json")));
}

TEST_F(DictionaryHistoryFileTest, ADamagedFileIsKeptBesideAtTheFirstSave) {
  // A flipped comma: the reading keeps the first word only.
  const std::string original = "\xEF\xBB\xBF[\"one\";\"two\",\"three\"]";
  ASSERT_TRUE(WriteFileBytes(Path(), original));
  DictionaryHistory history;
  EXPECT_TRUE(history.LoadFrom(Path()));
  EXPECT_EQ((Words{L"one"}), history.entries());
  history.Add(L"four");
  // The load above returned true in spite of the damage, yet the history remembers it until this
  // save, which first puts the old bytes aside as .bad.
  ASSERT_TRUE(history.SaveTo(Path()));
  std::string kept;
  ASSERT_TRUE(ReadFileBytes(Path() + L".bad", kept));
  EXPECT_EQ(original, kept);

  // Later saves, and a clean file, leave the copy alone.
  ASSERT_TRUE(WriteFileBytes(Path() + L".bad", "older"));
  ASSERT_TRUE(history.SaveTo(Path()));
  DictionaryHistory reloaded;
  ASSERT_TRUE(reloaded.LoadFrom(Path()));
  EXPECT_EQ((Words{L"one", L"four"}), reloaded.entries());
  ASSERT_TRUE(reloaded.SaveTo(Path()));
  ASSERT_TRUE(ReadFileBytes(Path() + L".bad", kept));
  EXPECT_EQ("older", kept);

  // A file of the wrong kind changes nothing and is kept as well.
  ASSERT_TRUE(WriteFileBytes(Path(), "{\"a\": [\"x\"]}"));
  // The load fails and keeps the entries, but it still marks the file, so the next save replaces
  // the older copy with these bytes.
  EXPECT_FALSE(reloaded.LoadFrom(Path()));
  ASSERT_TRUE(reloaded.SaveTo(Path()));
  ASSERT_TRUE(ReadFileBytes(Path() + L".bad", kept));
  EXPECT_EQ("{\"a\": [\"x\"]}", kept);
}

}  // namespace
