/*
 * Follows a translation from both sides: what makes the main window hand a task to the
 * application, and what it does with the reports that come back. Tasks it starts collect in the
 * fake application window and are never carried out, so the tests play the worker and send the
 * reports themselves. Timed tests pump messages for real milliseconds, since automatic translation
 * waits for a pause in typing. Results then pass through the panes, the window's result list and
 * the history, each with its own rule for what it keeps.
 */
#include <gtest/gtest.h>

#include "app/tasks/history_item_task.h"
#include "app/tasks/translation_tasks.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "tests/app/windows/main/main_window_fixture.h"
#include "tests/support/message_pump.h"

namespace main_window_tests {
namespace {

using windows::tasks::TaskAutoBackTranslation;
using windows::tasks::TaskTranslateInMainWindow;

const LanguageId kGerman = LanguageFromName(L"German");

TranslationRecord Record(int service, const std::wstring& text, const std::wstring& translation) {
  TranslationRecord record;
  record.serviceId = service;
  record.text = text;
  record.source = kLanguageEnglish;
  record.target = kGerman;
  record.translation = translation;
  return record;
}

class MainWindowTranslationTest : public MainWindowTest {
 protected:
  // One task's reports as the worker sends them to the window itself.
  void Report(UINT message, windows::tasks::Task* task, std::vector<TranslationRecord> results) {
    // SendMessageW returns only after the window has handled the report, so the notification and
    // the record may live on the stack.
    auto send = [&](int32_t state, TranslationRecord* record) {
      TaskNotification notification{message, task, state, record};
      return ::SendMessageW(window.hwnd(), message, reinterpret_cast<WPARAM>(&notification), 0);
    };
    // The reply 0 lets the task continue, while 1 would ask it to stop.
    ASSERT_EQ(send(TASK_BEGIN, nullptr), 0);
    bool first = true;
    for (TranslationRecord& result : results) {
      // A multi-service task announces its request once, ahead of the first result. Two records
      // give BEGIN, REQUEST, RESULT, RESULT, END, and a single-service task goes from BEGIN
      // straight to RESULT.
      if (first && message == WM_TASK_TRANSLATE_MULTI) {
        ASSERT_EQ(send(TASK_REQUEST, &result), 0);
      }
      first = false;
      ASSERT_EQ(send(TASK_RESULT, &result), 0);
    }
    ASSERT_EQ(send(TASK_END, nullptr), 0);
  }
  int CountTasks() const { return static_cast<int>(application.tasks.size()); }
};

TEST_F(MainWindowTranslationTest, TypingStartsOneQuietTranslationAfterTheLastChange) {
  GetOptions().instant_translation = true;
  Open();
  window.sourceCombo().SelectId(kLanguageEnglish);
  window.targetCombo().SelectId(kGerman);
  Type(L"h");
  Wait(500);
  Type(L"  hello ");
  // By now 1200 ms have passed since the first change but only 700 since the second. No task may
  // exist yet, which shows that each change starts the delay anew.
  Wait(700);
  EXPECT_EQ(CountTasks(), 0);
  // This makes 1300 ms since the last change, so the delay must end between 700 and 1300 ms.
  Wait(600);
  ASSERT_EQ(CountTasks(), 1);
  auto* task = application.LastTask<TaskTranslateInMainWindow>();
  ASSERT_NE(task, nullptr);
  // The flag is false for a translation started by typing and true for one the user asked for by
  // command.
  EXPECT_FALSE(task->flag());
  EXPECT_EQ(task->target(), window.hwnd());
  // The delay runs once per change, so another long wait must bring no second task.
  Wait(1200);
  EXPECT_EQ(CountTasks(), 1);
}

TEST_F(MainWindowTranslationTest, NoInstantTranslationWhileSuggestionsShowOrWhenSwitchedOff) {
  GetOptions().instant_translation = false;
  Open();
  Type(L"hello");
  // Longer than the delay, so a translation that was going to start would have done so.
  Wait(1300);
  EXPECT_EQ(CountTasks(), 0);

  GetOptions().instant_translation = true;
  controls::SuggestionsListCtrl& list = window.inputPane().suggestions();
  // The list may not have been created yet, and it has to exist before it can be shown.
  if (!list.Exists()) {
    ASSERT_TRUE(list.Create(window.inputPane().hwnd(), nullptr, false));
  }
  ::ShowWindow(list.hwnd(), SW_SHOWNA);
  // Without this check the count of 0 below could pass for the wrong reason.
  ASSERT_TRUE(window.inputPane().IsSuggestionsVisible());
  Type(L"hello again");
  Wait(1300);
  EXPECT_EQ(CountTasks(), 0);
}

TEST_F(MainWindowTranslationTest, TranslateCommandPostsTheTrimmedTextOrStopsARunningTask) {
  Open();
  Command(IDC_MAIN_TRANSLATE);
  EXPECT_EQ(CountTasks(), 0) << "empty input";
  // The text has blanks and a line break around it, so it is not empty once trimmed.
  Type(L"  hello\r");
  Command(ID_MAIN_TRANSLATE);
  ASSERT_EQ(CountTasks(), 1);
  EXPECT_TRUE(application.LastTask<TaskTranslateInMainWindow>()->flag());
  // The busy window and the application's answer that it isn't idle together imitate a running
  // task. The same command then ends the busy state and posts nothing new.
  window.SetBusy();
  application.idle = false;
  Command(ID_MAIN_TRANSLATE);
  EXPECT_EQ(CountTasks(), 1);
  EXPECT_FALSE(window.IsBusy());
}

TEST_F(MainWindowTranslationTest, ResultsAreShownKeptAndOnlySuccessesEnterTheHistory) {
  Open();
  Type(L"hello");
  // The task lives on the stack and is never posted. It only serves as the sender of the reports,
  // and its fifth argument decides whether the result may enter the history.
  TaskTranslateInMainWindow added(window.hwnd(), L"hello", kLanguageEnglish, kGerman, true, false);
  Report(WM_TASK_TRANSLATE_SINGLE, &added, {Record(1, L"hello", L"hallo")});
  std::wstring shown;
  window.outputPane().GetText(shown);
  EXPECT_EQ(shown, L"hallo");
  ASSERT_EQ(window.results().size(), 1u);
  EXPECT_NE(GetHistory().FindByText(L"hello"), nullptr);
  EXPECT_EQ(wingui::GetText(::GetDlgItem(window.hwnd(), IDC_MAIN_LINKS)),
            L"<a>Alpha</a> > <a>English to German</a>");

  TranslationRecord error = Record(1, L"broken", L"Script service error.");
  // The data field marks the record as a failure, and the translation field then holds the message
  // to show.
  error.data = L"<Error>";
  TaskTranslateInMainWindow failing(window.hwnd(), L"broken", kLanguageEnglish, kGerman, true,
                                    false);
  Report(WM_TASK_TRANSLATE_SINGLE, &failing, {error});
  window.outputPane().GetText(shown);
  EXPECT_EQ(shown, L"Script service error.");
  // The failed result is kept in the window's list beside the first one, although the history
  // refuses it.
  EXPECT_EQ(window.results().size(), 2u);
  EXPECT_EQ(GetHistory().FindByText(L"broken"), nullptr);

  // A quiet translation stays out of the history.
  TaskTranslateInMainWindow quiet(window.hwnd(), L"quiet", kLanguageEnglish, kGerman, false, false);
  Report(WM_TASK_TRANSLATE_SINGLE, &quiet, {Record(1, L"quiet", L"leise")});
  EXPECT_EQ(GetHistory().FindByText(L"quiet"), nullptr);
}

TEST_F(MainWindowTranslationTest, MultiServiceResultsGetHeadersAndTheFavouriteAddsThem) {
  Activate({1, 2});
  Open();
  Type(L"hello");
  TaskTranslateInMainWindow quiet(window.hwnd(), L"hello", kLanguageEnglish, kGerman, false, false);
  Report(WM_TASK_TRANSLATE_MULTI, &quiet,
         {Record(1, L"hello", L"hallo"), Record(2, L"hello", L"guten Tag")});
  std::wstring shown;
  window.outputPane().GetText(shown);
  // Rich edit text separates paragraphs with a single \r, so the two in a row leave an empty line
  // between the services.
  EXPECT_EQ(shown, L"[Alpha > English to German]\rhallo\r\r[Beta > English to German]\rguten Tag");
  EXPECT_EQ(GetHistory().FindByText(L"hello"), nullptr);
  // The quiet results were not stored when they arrived. Marking them as favourite adds them now,
  // as one entry that holds both services' results.
  Command(IDC_MAIN_FAVORITE);
  const HistoryEntry* entry = GetHistory().FindByText(L"hello");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->results.size(), 2u);
  EXPECT_TRUE(entry->favorite);
  EXPECT_TRUE(window.favoriteVisible());
  EXPECT_TRUE(window.favoriteState());
}

TEST_F(MainWindowTranslationTest, EditingTheOutputBackTranslatesOnlyWithOneService) {
  GetOptions().back_translation = true;
  Activate({1, 2});
  Open();
  TypeInto(window.outputPane(), L"hallo");
  Wait(1300);
  // With two services the output holds several translations under headers, so an edit there starts
  // no back translation.
  EXPECT_EQ(CountTasks(), 0);

  // The window stays open, so the new list of active services has to count from the next edit on.
  Activate({1});
  TypeInto(window.outputPane(), L"hallo Welt");
  Wait(1300);
  ASSERT_EQ(CountTasks(), 1);
  EXPECT_NE(application.LastTask<TaskAutoBackTranslation>(), nullptr);

  TranslationRecord back = Record(1, L"hallo Welt", L"hello world");
  ::SendMessageW(window.hwnd(), WM_AUTO_BACK_TRANSLATION, reinterpret_cast<WPARAM>(&back), 0);
  std::wstring shown;
  window.backPane().GetText(shown);
  EXPECT_EQ(shown, L"hello world");
  // The program's own write starts nothing.
  Wait(1300);
  EXPECT_EQ(CountTasks(), 1);
}

TEST_F(MainWindowTranslationTest, RemovedHistoryEntryIsNeverShown) {
  Open();
  TranslationRecord first = Record(1, L"one", L"eins");
  TranslationRecord second = Record(1, L"two", L"zwei");
  History& history = GetHistory();
  ASSERT_TRUE(history.Add(&first));
  ASSERT_TRUE(history.Add(&second));
  history.Navigate(kHistoryReset);
  // The menu now offers both entries, with "two" at index 0 and "one" at index 1, and it is not
  // filled again after the removal.
  ASSERT_TRUE(window.historyMenu().Fill(history, true));
  // The newest entry first, then older ones: "two" then "one".
  HistoryEntry* one = history.FindByText(L"one");
  // From here the pointer refers to an entry the history no longer holds, so the window must check
  // it against the history before using it.
  history.Remove(one);
  // This text would be overwritten if the removed entry were shown after all.
  Type(L"kept");
  Command(ID_MAIN_HISTORY_ITEM_FIRST + 1);
  std::wstring input;
  window.inputPane().GetText(input);
  EXPECT_EQ(input, L"kept");
  // A rendering request for an entry that is gone is ignored the same way.
  window.ShowHistoryItem(one);
  window.inputPane().GetText(input);
  EXPECT_EQ(input, L"kept");

  // The entry that remains still opens from the same menu, so the removal doesn't spoil the other
  // items.
  Command(ID_MAIN_HISTORY_ITEM_FIRST);
  window.inputPane().GetText(input);
  EXPECT_EQ(input, L"two");
}

TEST_F(MainWindowTranslationTest, StateComesBackAfterCloseAndReopen) {
  Options& options = GetOptions();
  options.save_contents_on_exit = true;
  Open();
  window.sourceCombo().SelectId(kLanguageEnglish);
  window.targetCombo().SelectId(kGerman);
  Type(L"source text");
  window.outputPane().SetText(L"[Alpha > English to German]\rQuelltext", kGerman);
  ::SetWindowPos(window.hwnd(), nullptr, 40, 30, 600, 450, SWP_NOZORDER);
  window.inputSplitter().SetPosition(80);
  // Read back instead of assuming 80, since the splitter may adjust the position it is given.
  const int position = window.inputSplitter().GetPosition();
  RECT frame;
  // Closing is what writes the languages and the texts to the options, so they can be checked
  // while no window exists.
  window.Close();
  testing_support::PumpPending();
  EXPECT_EQ(options.language_from, kLanguageEnglish);
  EXPECT_EQ(options.language_to, kGerman);
  EXPECT_EQ(options.edit_source, L"source text");

  // The same window object is opened again and has to rebuild its state from the options alone.
  Open();
  frame = wingui::GetWindowRect(window.hwnd());
  EXPECT_EQ(frame.left, 40);
  EXPECT_EQ(frame.right - frame.left, 600);
  EXPECT_EQ(window.sourceCombo().GetId(window.sourceCombo().GetCurSel()), kLanguageEnglish);
  EXPECT_EQ(window.targetCombo().GetId(window.targetCombo().GetCurSel()), kGerman);
  EXPECT_EQ(window.inputSplitter().GetPosition(), position);
  std::wstring text;
  window.inputPane().GetText(text);
  EXPECT_EQ(text, L"source text");
  window.outputPane().GetText(text);
  EXPECT_EQ(text, L"[Alpha > English to German]\rQuelltext");
  // The header comes back bold, the text under it plain.
  long bold = 0;
  // The header takes up characters 0 to 26 and the paragraph mark 27, so the range 1 to 5 lies
  // inside it. "Quelltext" starts at 28, which puts the range 30 to 35 within the plain text.
  window.outputPane().GetRangeFont(1, 5)->GetBold(&bold);
  // tomTrue means the whole range is bold, as a mixed one would give tomUndefined.
  EXPECT_EQ(bold, tomTrue);
  window.outputPane().GetRangeFont(30, 35)->GetBold(&bold);
  EXPECT_EQ(bold, tomFalse);
  // No translation started by restoring.
  Wait(1200);
  EXPECT_TRUE(application.tasks.empty());

  options.save_contents_on_exit = false;
  window.Close();
  testing_support::PumpPending();
  // With the option off, closing clears the text saved the last time instead of leaving it to come
  // back.
  EXPECT_TRUE(options.edit_source.empty());
}

}  // namespace
}  // namespace main_window_tests

namespace main_window_tests {
namespace {

// The reports of a main-window task as the application window relays them:
// the first creates the window, the request shows the captured text.
TEST_F(MainWindowTest, RelayedMainTaskOpensTheWindowAndFillsIt) {
  windows::tasks::TaskShowMainWindow task(application.hwnd(), windows::tasks::kTextGiven, L"hi");
  // The window handle is read anew on each call, so it is null until the window exists and valid
  // in later reports.
  auto relay = [&](int32_t state, TranslationRecord* record) {
    TaskNotification notification{WM_TASK_MAIN_SINGLE, &task, state, record};
    return windows::HandleTaskNotification(&window, window.hwnd(), application.hwnd(),
                                           notification);
  };
  TranslationRecord record;
  record.serviceId = 1;
  record.text = L"hi";
  record.source = kLanguageEnglish;
  record.target = LanguageFromName(L"German");
  ASSERT_EQ(relay(TASK_BEGIN, nullptr), 0);
  // BEGIN alone creates nothing, and the window appears only with TASK_SHOW_WINDOW.
  ASSERT_FALSE(window.IsWindow());
  ASSERT_EQ(relay(TASK_SHOW_WINDOW, nullptr), 0);
  ASSERT_TRUE(window.IsWindow());
  // The record has no translation yet, so this report can fill only the input pane.
  ASSERT_EQ(relay(TASK_REQUEST, &record), 0);
  record.translation = L"hallo";
  ASSERT_EQ(relay(TASK_RESULT, &record), 0);
  ASSERT_EQ(relay(TASK_END, nullptr), 0);
  std::wstring text;
  window.inputPane().GetText(text);
  EXPECT_EQ(text, L"hi");
  window.outputPane().GetText(text);
  EXPECT_EQ(text, L"hallo");
  EXPECT_NE(GetHistory().FindByText(L"hi"), nullptr);

  // The rich-edit requests of the application window read the panes.
  LanguageId language = 0;
  // The WPARAM is the address of a pane object and selects which pane is read. The language
  // returned with the output text is the target of the translation.
  EXPECT_TRUE(
      window.GetEditRequestText(reinterpret_cast<WPARAM>(&window.outputPane()), text, language));
  EXPECT_EQ(text, L"hallo");
  EXPECT_EQ(language, LanguageFromName(L"German"));
  // With a selection only the selected part is returned, here the first character of "hi".
  window.inputPane().SetSelection(0, 1);
  EXPECT_TRUE(
      window.GetEditRequestText(reinterpret_cast<WPARAM>(&window.inputPane()), text, language));
  EXPECT_EQ(text, L"h");
  // An address that is not one of the window's panes is refused.
  EXPECT_FALSE(window.GetEditRequestText(reinterpret_cast<WPARAM>(&text), text, language));

  // Closed meanwhile: the next report stops the task.
  window.Close();
  testing_support::PumpPending();
  TaskNotification late{WM_TASK_MAIN_SINGLE, &task, TASK_BEGIN, nullptr};
  // The answer to BEGIN isn't checked, because a missing window is normal at that stage, as it was
  // at the start of this task.
  windows::HandleTaskNotification(&window, window.hwnd(), application.hwnd(), late);
  late.state = TASK_REQUEST;
  late.data = &record;
  // Now that the window should exist but doesn't, the reply 1 tells the sender to stop.
  EXPECT_EQ(windows::HandleTaskNotification(&window, window.hwnd(), application.hwnd(), late), 1);
}

}  // namespace
}  // namespace main_window_tests
