/*
 * Drives a History through its public calls and compares the stored entries, the cursor and the
 * exact order of observer notifications with what is expected. For each test the fixture ties one
 * RecordingObserver to one fresh History, and seeding through AddTexts wipes the log, so the
 * events compared are those of the calls under test. Seeding also leaves the last text as the
 * current entry, which many expectations build on. Entries run from the oldest at the head to the
 * newest at the end, and eviction starts from the old end.
 */
#include "services/history/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/history/history_test_util.h"

namespace {

using history_test::Record;
using history_test::RecordingObserver;
using history_test::Texts;

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { history_.AddObserver(&observer_); }
  // The observer is declared after the history and so is destroyed first; unregistering here keeps
  // the history from holding a pointer to a dead observer.
  void TearDown() override { history_.RemoveObserver(&observer_); }

  // Seeds one entry per text, oldest first, each with service 1 and the pair 17 to 46. A failed
  // ASSERT leaves only this helper, not the calling test.
  void AddTexts(std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* text : texts) {
      TranslationRecord record = Record(text);
      ASSERT_TRUE(history_.Add(&record));
    }
    observer_.events.clear();
  }

  History history_;
  RecordingObserver observer_;
};

// A value with no leading positive number falls back to 200, and a number above 10000 is cut to
// 10000. Parsing stops at the first character that is no digit, so "12abc" gives 12, while leading
// blanks and a plus sign are accepted. The last row is too big for 64 bits and must end at the cap
// instead of wrapping round.
TEST(HistoryCapacityTest, OptionValues) {
  struct Case {
    const wchar_t* value;
    size_t capacity;
  } cases[] = {
      {L"", 200},
      {L"abc", 200},
      {L"0", 200},
      {L"-5", 200},
      {L"1", 1},
      {L"500", 500},
      {L"10000", 10000},
      {L"10001", 10000},
      {L"12abc", 12},
      {L" +30", 30},
      {L"99999999999999999999", 10000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.capacity, HistoryCapacityFromOption(c.value)) << testing::PrintToString(c.value);
}

TEST_F(HistoryTest, NewTextIsAddedAsNewestAndBecomesCurrent) {
  TranslationRecord record = Record(L"hello", 3, 17, 46, L"privet");
  record.data = L"extra";
  ASSERT_TRUE(history_.Add(&record));

  // The entry is announced before it becomes current, so an observer already knows it when the
  // cursor moves there.
  EXPECT_EQ((std::vector<std::wstring>{L"added:hello", L"current:hello"}), observer_.events);
  HistoryEntry* entry = history_.GetCurrentEntry();
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(L"hello", entry->text);
  EXPECT_FALSE(entry->favorite);
  ASSERT_EQ(1u, entry->results.size());
  const TranslationRecord& kept = entry->results[0];
  EXPECT_EQ(3, kept.serviceId);
  EXPECT_EQ(17, kept.source);
  EXPECT_EQ(46, kept.target);
  EXPECT_EQ(L"privet", kept.translation);
  // The entry holds the text once; its results carry no copy of it or of the extra data.
  EXPECT_TRUE(kept.text.empty());
  EXPECT_TRUE(kept.data.empty());
}

// A refused record must leave neither an entry nor an event. The length limit is inclusive: one
// character over it is refused, while exactly the limit is stored.
TEST_F(HistoryTest, RefusedAdditionsChangeNothing) {
  TranslationRecord error = Record(L"text");
  error.SetError(L"failed");
  TranslationRecord too_long = Record(std::wstring(kMaxHistoryTextLength + 1, L'x'));
  EXPECT_FALSE(history_.Add(nullptr));
  EXPECT_FALSE(history_.Add(&error));
  EXPECT_FALSE(history_.Add(&too_long));
  EXPECT_TRUE(history_.IsEmpty());
  EXPECT_TRUE(observer_.events.empty());

  TranslationRecord longest = Record(std::wstring(kMaxHistoryTextLength, L'x'));
  EXPECT_TRUE(history_.Add(&longest));
  EXPECT_EQ(1u, history_.GetCount());
}

TEST_F(HistoryTest, FullHistoryEvictsOldestBeforeAdding) {
  history_.SetCapacity(3);
  AddTexts({L"a", L"b", L"c"});
  // Puts the cursor on "a", the entry about to be evicted. The log then shows that its loss raises
  // no "current:none" of its own; the only cursor event is the one for "d".
  history_.Navigate(kHistorySetPosition, history_.GetHeadPosition());
  observer_.events.clear();

  TranslationRecord record = Record(L"d");
  ASSERT_TRUE(history_.Add(&record));
  EXPECT_EQ((std::vector<std::wstring>{L"removed:a", L"added:d", L"current:d"}), observer_.events);
  EXPECT_EQ((std::vector<std::wstring>{L"b", L"c", L"d"}), Texts(history_));
}

TEST_F(HistoryTest, RepeatedResultMovesEntryAndKeepsFirstTranslation) {
  history_.SetCapacity(3);
  AddTexts({L"a", L"b", L"c"});
  // With the cursor unset beforehand, the null check further down can tell that a repeated result
  // does not select its entry.
  history_.Navigate(kHistoryReset);
  observer_.events.clear();

  // Same text, service and language pair as the stored result, so only the translation differs,
  // and the stored one wins.
  TranslationRecord again = Record(L"b", 1, 17, 46, L"newer translation");
  ASSERT_TRUE(history_.Add(&again));
  // Eviction happens first even though nothing new is stored; the cursor stays.
  EXPECT_EQ((std::vector<std::wstring>{L"removed:a", L"updated:b"}), observer_.events);
  // Three of three places were taken, so "a" went first; then "b" moved behind "c", leaving two
  // entries.
  EXPECT_EQ((std::vector<std::wstring>{L"c", L"b"}), Texts(history_));
  EXPECT_EQ(nullptr, history_.GetCurrentEntry());
  const HistoryEntry* b = history_.FindByText(L"b");
  ASSERT_EQ(1u, b->results.size());
  EXPECT_EQ(L"translation of b", b->results[0].translation);

  // Already the newest: nothing to tell.
  observer_.events.clear();
  // Now two of three places are taken and "b" is already last, so there is nothing to evict or to
  // move.
  ASSERT_TRUE(history_.Add(&again));
  EXPECT_TRUE(observer_.events.empty());
}

// "a" is the oldest and would normally go first, but the new result belongs to it, so "b" is
// dropped in its place. As "b" was current until then, the cursor ends on "a".
TEST_F(HistoryTest, FullHistoryNeverEvictsTheEntryTheResultJoins) {
  history_.SetCapacity(2);
  AddTexts({L"a", L"b"});
  // Marks the entry so that the test can check that the flag survives when a result joins it.
  ASSERT_TRUE(history_.ToggleFavorite(L"a", nullptr));
  observer_.events.clear();

  TranslationRecord other_service = Record(L"a", 2);
  ASSERT_TRUE(history_.Add(&other_service));
  EXPECT_EQ((std::vector<std::wstring>{L"removed:b", L"updated:a", L"current:a"}),
            observer_.events);
  const HistoryEntry* a = history_.FindByText(L"a");
  ASSERT_NE(nullptr, a);
  EXPECT_TRUE(a->favorite);
  EXPECT_EQ(2u, a->results.size());

  // With room for one entry only, joining it drops nothing.
  history_.SetCapacity(1);
  observer_.events.clear();
  TranslationRecord third_service = Record(L"a", 3);
  ASSERT_TRUE(history_.Add(&third_service));
  EXPECT_EQ((std::vector<std::wstring>{L"updated:a", L"current:a"}), observer_.events);
  EXPECT_EQ(3u, history_.FindByText(L"a")->results.size());
}

// A result that differs in service or language pair extends the entry without moving it, unlike a
// repeated result, which makes it the newest. The cursor stays on "b", yet each addition still
// reports it.
TEST_F(HistoryTest, ResultOfAnotherServiceOrPairIsAppendedInPlace) {
  AddTexts({L"a", L"b"});
  TranslationRecord other_service = Record(L"a", 2);
  TranslationRecord other_target = Record(L"a", 1, 17, 20);
  ASSERT_TRUE(history_.Add(&other_service));
  ASSERT_TRUE(history_.Add(&other_target));

  EXPECT_EQ((std::vector<std::wstring>{L"updated:a", L"current:b", L"updated:a", L"current:b"}),
            observer_.events);
  EXPECT_EQ((std::vector<std::wstring>{L"a", L"b"}), Texts(history_));
  const HistoryEntry* a = history_.FindByText(L"a");
  ASSERT_EQ(3u, a->results.size());
  EXPECT_EQ(2, a->results[1].serviceId);
  EXPECT_EQ(20, a->results[2].target);
  EXPECT_TRUE(a->HasResult(other_target));
  // Only the source language differs from the first stored result, which is enough for it to count
  // as another result.
  EXPECT_FALSE(a->HasResult(Record(L"a", 1, 18, 46)));
}

TEST_F(HistoryTest, LookUpIgnoresLineBreaksButAddingDoesNot) {
  AddTexts({L"one two", L"Case"});
  // Line breaks are dropped, not turned into blanks: "one\r\n two\n" becomes "one two". Case and
  // the number of blanks still count, as the next lookups show.
  EXPECT_EQ(L"one two", history_.FindByText(L"one\r\n two\n")->text);
  EXPECT_EQ(nullptr, history_.FindByText(L"case"));
  EXPECT_EQ(nullptr, history_.FindByText(L""));
  EXPECT_EQ(nullptr, history_.FindByText(L"one  two"));

  // Adding compares the text as it stands, so this becomes a third entry even though a lookup
  // treats both texts as equal.
  TranslationRecord broken = Record(L"one\r\n two");
  ASSERT_TRUE(history_.Add(&broken));
  EXPECT_EQ(3u, history_.GetCount());
  // The oldest of the two equal texts is the one found.
  EXPECT_EQ(L"one two", history_.FindByText(L"one two")->text);

  std::wstring long_text(kMaxHistoryTextLength + 1, L'y');
  HistoryEntry* entry = history_.FindByText(L"one two");
  // Add would refuse a text this long, so it is written straight into the entry. The lookup must
  // still return null, which shows that it checks the length as well as the stored texts.
  entry->text = long_text;
  EXPECT_EQ(nullptr, history_.FindByText(long_text));
}

TEST_F(HistoryTest, Navigation) {
  // Going back in an empty history is silent, while a reset reports "current:none" even with
  // nothing to unset.
  EXPECT_EQ(nullptr, history_.Navigate(kHistoryBack));
  EXPECT_TRUE(observer_.events.empty());
  history_.Navigate(kHistoryReset);
  EXPECT_EQ((std::vector<std::wstring>{L"current:none"}), observer_.events);
  EXPECT_FALSE(history_.CanGoBack());
  EXPECT_FALSE(history_.CanGoForward());

  AddTexts({L"a", L"b", L"c"});
  history_.Navigate(kHistoryReset);
  // The rows run in order on one cursor, so each starts where the one before ended. From an unset
  // cursor, back selects the newest entry and forward selects nothing; at either end the cursor
  // stays put. Each step raises exactly one event, even when nothing moved.
  struct Step {
    int kind;
    const wchar_t* expected;  // null: none
    bool can_back;
    bool can_forward;
  } steps[] = {
      {kHistoryForward, nullptr, true, false},
      {kHistoryBack, L"c", true, false},
      {kHistoryBack, L"b", true, true},
      {kHistoryBack, L"a", false, true},
      {kHistoryBack, L"a", false, true},
      {kHistoryForward, L"b", true, true},
      {kHistoryNewest, L"c", true, false},
      {kHistoryForward, L"c", true, false},
      {99, nullptr, true, false},
      {kHistoryReset, nullptr, true, false},
  };
  for (const Step& step : steps) {
    observer_.events.clear();
    HistoryEntry* result = history_.Navigate(step.kind);
    // A null expectation becomes "none", the word the observer logs for a null entry, so one
    // string serves both comparisons.
    std::wstring expected = step.expected ? step.expected : L"none";
    SCOPED_TRACE(step.kind);
    EXPECT_EQ(expected, result ? result->text : L"none");
    EXPECT_EQ((std::vector<std::wstring>{L"current:" + expected}), observer_.events);
    EXPECT_EQ(step.can_back, history_.CanGoBack());
    EXPECT_EQ(step.can_forward, history_.CanGoForward());
  }
  // An unknown kind leaves the cursor alone.
  history_.Navigate(kHistoryNewest);
  history_.Navigate(99);
  EXPECT_EQ(L"c", history_.GetCurrentEntry()->text);

  HistoryPosition position = history_.GetHeadPosition();
  // Reading an entry advances the position, so it now stands on "b", the second entry.
  history_.GetNextEntry(position);
  EXPECT_EQ(L"b", history_.Navigate(kHistorySetPosition, position)->text);
  EXPECT_EQ(nullptr, history_.Navigate(kHistorySetPosition, nullptr));
  EXPECT_EQ(nullptr, history_.GetCurrentEntry());
}

TEST_F(HistoryTest, RemoveTellsObserversAndResetsCursor) {
  AddTexts({L"a", L"b"});
  HistoryEntry stranger;
  // An entry the history does not own, like a null one, is ignored without an event.
  history_.Remove(&stranger);
  history_.Remove(nullptr);
  EXPECT_TRUE(observer_.events.empty());

  // The cursor was on "b", yet removing "a" unsets it: any removal through this call does, not
  // just that of the current entry.
  history_.Remove(history_.FindByText(L"a"));
  EXPECT_EQ((std::vector<std::wstring>{L"removed:a", L"current:none"}), observer_.events);
  EXPECT_EQ((std::vector<std::wstring>{L"b"}), Texts(history_));
  EXPECT_EQ(nullptr, history_.GetCurrentEntry());
}

TEST_F(HistoryTest, ClearKeepingFavoritesTwiceEmptiesIt) {
  AddTexts({L"a", L"b", L"c"});
  // When an entry is given, it decides what is toggled and the text plays no part.
  ASSERT_TRUE(history_.ToggleFavorite(L"", history_.FindByText(L"b")));
  observer_.events.clear();

  // The first call removes the others one by one, with an event for each. Once only favorites are
  // left, the same call empties the history and sends a single "cleared".
  history_.Clear(true);
  EXPECT_EQ((std::vector<std::wstring>{L"removed:a", L"removed:c", L"current:none"}),
            observer_.events);
  EXPECT_EQ((std::vector<std::wstring>{L"b"}), Texts(history_));

  observer_.events.clear();
  history_.Clear(true);
  EXPECT_EQ((std::vector<std::wstring>{L"cleared", L"current:none"}), observer_.events);
  EXPECT_TRUE(history_.IsEmpty());
  EXPECT_EQ(nullptr, history_.GetHeadPosition());

  AddTexts({L"x"});
  history_.Clear(false);
  EXPECT_EQ((std::vector<std::wstring>{L"cleared", L"current:none"}), observer_.events);
  EXPECT_TRUE(history_.IsEmpty());
}

TEST_F(HistoryTest, Favorites) {
  AddTexts({L"word", L"other"});
  EXPECT_FALSE(history_.ToggleFavorite(L"missing", nullptr));
  EXPECT_TRUE(observer_.events.empty());

  // Blanks, tabs and line breaks around the text are trimmed before the search.
  EXPECT_TRUE(history_.ToggleFavorite(L"  word\t\r\n", nullptr));
  EXPECT_EQ((std::vector<std::wstring>{L"favorite:word"}), observer_.events);
  EXPECT_TRUE(history_.IsFavorite(L"word"));
  EXPECT_TRUE(history_.IsFavorite(L"wo\r\nrd"));
  // Only toggling trims.
  EXPECT_FALSE(history_.IsFavorite(L" word"));
  EXPECT_FALSE(history_.IsFavorite(L"other"));

  EXPECT_TRUE(history_.ToggleFavorite(L"ignored", history_.FindByText(L"word")));
  EXPECT_FALSE(history_.IsFavorite(L"word"));
}

TEST_F(HistoryTest, EvictingTheCurrentEntryUnsetsTheCursor) {
  history_.SetCapacity(2);
  AddTexts({L"a", L"b"});
  history_.Navigate(kHistorySetPosition, history_.GetHeadPosition());

  // The observer looks at the cursor while the evicted entry is still alive.
  HistoryEntry* seen_current = reinterpret_cast<HistoryEntry*>(1);
  // The pointer starts as a non-null marker that is never dereferenced, so a null seen later can
  // only have been written by this callback. The cursor must therefore be unset before observers
  // hear of the removal.
  observer_.on_removed = [&](HistoryEntry*) { seen_current = history_.GetCurrentEntry(); };
  TranslationRecord again = Record(L"b");
  ASSERT_TRUE(history_.Add(&again));
  EXPECT_EQ(nullptr, seen_current);
  EXPECT_EQ(nullptr, history_.GetCurrentEntry());
  EXPECT_EQ((std::vector<std::wstring>{L"b"}), Texts(history_));
}

}  // namespace
