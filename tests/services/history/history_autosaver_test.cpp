/*
 * Follows the delayed saving of the translation history from a change to the file on disk. A new
 * record starts the timer, the first tick only arms the saver, and from the second on a tick
 * writes the file if something has changed. Two tests call the ticks directly, and the last one
 * lets a real timer run through a message loop. The armed and dirty states are read through static
 * functions, without going through a particular autosaver object.
 */
#include "services/history/history_autosaver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "services/history/history.h"
#include "tests/services/history/history_test_util.h"
#include "tests/support/test_paths.h"

namespace {

using common::HistoryAutosaver;
using history_test::Record;
using testing_support::TempFolder;

class HistoryAutosaverTest : public ::testing::Test {
 protected:
  // The autosaver is given no path and writes to the data folder, so each test redirects that to
  // its own folder and TearDown undoes it.
  void SetUp() override { SetDataDirForTesting(folder_.path()); }
  void TearDown() override { SetDataDirForTesting(L""); }

  std::wstring SavedFile() const { return folder_.Child(L"History.json"); }
  bool Saved() const { return FileExists(SavedFile()); }

  void AddText(const wchar_t* text) {
    TranslationRecord record = Record(text);
    ASSERT_TRUE(history_.Add(&record));
  }

  // Dispatches this thread's messages one at a time until the condition
  // holds after one of them; false when nothing more arrives for a long while.
  static bool PumpUntil(const std::function<bool()>& done) {
    const DWORD give_up = ::GetTickCount() + 20000;
    while (!done()) {
      MSG message;
      if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        // Goes back to the condition after every single message, so a state that lasts only from
        // one tick to the next is not missed.
        continue;
      }
      // The unsigned difference stays right when the tick count wraps around: with give_up at 100
      // and the count at 0xFFFFFFF0, 116 milliseconds are left. The signed cast turns a passed
      // deadline into a negative number.
      LONG left = static_cast<LONG>(give_up - ::GetTickCount());
      if (left <= 0) return false;
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
    }
    return true;
  }

  TempFolder folder_;
  History history_;
};

TEST_F(HistoryAutosaverTest, SavesFromTheSecondTickAfterAChange) {
  // Added before the autosaver listens, so this record does not start the timer.
  AddText(L"a");
  // No messages are dispatched in this test, so the only ticks are the ones called by hand.
  HistoryAutosaver autosaver(history_, 60000);
  history_.AddObserver(&autosaver);
  EXPECT_FALSE(autosaver.HasTimer());

  // Neither favourites, the cursor nor clearing start the timer by themselves.
  history_.ToggleFavorite(L"a", nullptr);
  history_.Navigate(kHistoryBack);
  history_.Clear(false);
  EXPECT_FALSE(autosaver.HasTimer());
  EXPECT_FALSE(HistoryAutosaver::IsDirty());

  AddText(L"b");
  EXPECT_TRUE(autosaver.HasTimer());
  EXPECT_TRUE(HistoryAutosaver::IsDirty());

  HistoryAutosaver::OnTimerTick();
  EXPECT_FALSE(Saved());
  EXPECT_TRUE(HistoryAutosaver::IsArmed());
  EXPECT_TRUE(HistoryAutosaver::IsDirty());

  HistoryAutosaver::OnTimerTick();
  EXPECT_TRUE(Saved());
  EXPECT_FALSE(HistoryAutosaver::IsDirty());

  // Without a change the next tick writes nothing.
  ASSERT_TRUE(::DeleteFileW(SavedFile().c_str()));
  HistoryAutosaver::OnTimerTick();
  EXPECT_FALSE(Saved());

  // Removing an entry counts as a change too. The saver is still armed, so a single tick is enough
  // this time.
  history_.Remove(history_.FindByText(L"b"));
  HistoryAutosaver::OnTimerTick();
  EXPECT_TRUE(Saved());
}

TEST_F(HistoryAutosaverTest, FailedSaveIsTriedAgainAtTheNextTick) {
  HistoryAutosaver autosaver(history_, 60000);
  history_.AddObserver(&autosaver);
  AddText(L"a");
  // This tick only arms the saver, so the next one is the first that tries to write.
  HistoryAutosaver::OnTimerTick();

  // A data folder below a plain file cannot be made.
  const std::wstring blocker = folder_.Child(L"file");
  ASSERT_TRUE(testing_support::WriteFileBytes(blocker, std::string("x")));
  SetDataDirForTesting(blocker + L"\\Data");
  HistoryAutosaver::OnTimerTick();
  EXPECT_TRUE(HistoryAutosaver::IsDirty());

  SetDataDirForTesting(folder_.path());
  // The change stayed marked after the failure, so this tick saves it without any new change.
  HistoryAutosaver::OnTimerTick();
  EXPECT_TRUE(Saved());
  EXPECT_FALSE(HistoryAutosaver::IsDirty());
}

TEST_F(HistoryAutosaverTest, ThreadTimerDrivesTheTicks) {
  HistoryAutosaver autosaver(history_, 5);
  history_.AddObserver(&autosaver);
  AddText(L"a");
  ASSERT_TRUE(autosaver.HasTimer());

  // Has to return right at the arming tick. If it ran on to the next one, the file would already
  // exist and the check below would fail.
  ASSERT_TRUE(PumpUntil([] { return HistoryAutosaver::IsArmed(); }));
  EXPECT_FALSE(Saved());
  ASSERT_TRUE(PumpUntil([&] { return Saved(); }));

  // Stop ends the timer and also the listening, so the record added below cannot start it again.
  autosaver.Stop();
  EXPECT_FALSE(autosaver.HasTimer());
  // Stopped, it no longer hears the history.
  AddText(L"b");
  EXPECT_FALSE(autosaver.HasTimer());
}

}  // namespace
