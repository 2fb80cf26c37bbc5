// A task's reports to its window and how a result window's handler answers
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/worker/task.h"
#include "app/worker/task_window_handler.h"
#include "foundation/window_messages.h"
#include "tests/app/worker/recording_window.h"

namespace {

using app_tests::RecordingWindow;
using windows::HandleTaskNotification;
using windows::TaskWindowHandler;

// Only passes the base constructors through, so the tests exercise Task's own Notify and Send.
class PlainTask : public windows::tasks::Task {
 public:
  using Task::Task;
};

TEST(TaskTest, NotifySendsTheReportAndReadsTheAnswer) {
  RecordingWindow window;
  PlainTask task(window.hwnd());
  int record = 0;

  // The window still answers its default 0, which Notify turns into true: carry on.
  EXPECT_TRUE(task.Notify(WM_TASK_DICTIONARY, TASK_RESULT, &record));
  ASSERT_EQ(window.reports.size(), 1u);
  EXPECT_EQ(window.reports[0].message, WM_TASK_DICTIONARY);
  EXPECT_EQ(window.reports[0].task, &task);
  EXPECT_EQ(window.reports[0].state, TASK_RESULT);
  EXPECT_EQ(window.reports[0].data, &record);

  // A reply other than 0 means stop. The values 1, -1 and 7 would expose a check for one number or
  // for positive replies only.
  for (LRESULT answer : {LRESULT(1), LRESULT(-1), LRESULT(7)}) {
    window.reportAnswer = answer;
    EXPECT_FALSE(task.Notify(WM_TASK_DICTIONARY, TASK_REQUEST)) << answer;
  }
}

TEST(TaskTest, AGoneTargetIsToldNothingAndMeansStop) {
  RecordingWindow window;
  UINT sent = 0;
  window.onMessage = [&](UINT msg, WPARAM) {
    if (msg == WM_APP) sent++;
  };
  PlainTask task(window.hwnd());
  // WM_APP is no task report, so the reply is the 0 of the default procedure; the hook's counter
  // is what proves the arrival.
  EXPECT_EQ(task.Send(WM_APP, 0), 0);
  EXPECT_EQ(sent, 1u);

  window.Destroy();
  EXPECT_FALSE(task.Notify(WM_TASK_POPUP_SINGLE, TASK_BEGIN));
  // The same 0 as from the live window, so the reply alone cannot tell the two apart. The counter
  // that stays at 1 does.
  EXPECT_EQ(task.Send(WM_APP, 0), 0);
  EXPECT_TRUE(window.reports.empty());
  EXPECT_EQ(sent, 1u);
  EXPECT_FALSE(PlainTask(nullptr).Notify(WM_TASK_POPUP_SINGLE, TASK_BEGIN));
}

// Writes the calls it receives as letters: B begin, S show (with the owner),
// R request, T result, E end.
class LoggingHandler : public TaskWindowHandler {
 public:
  void OnTaskBegin() override { log += L'B'; }
  void OnTaskShowWindow(HWND owner) override {
    log += L'S';
    shownOwner = owner;
  }
  void OnTaskRequest(const TaskNotification&) override { log += L'R'; }
  void OnTaskResult(const TaskNotification&) override { log += L'T'; }
  void OnTaskEnd() override { log += L'E'; }
  std::wstring log;
  HWND shownOwner = nullptr;
};

// Each row runs one notification against a fresh handler. The rows fix which calls are made, in
// which order, and whether the sender is told to go on (0) or to stop (1). A handler that is not
// busy counts as cancelled, except for TASK_BEGIN, which is what makes it busy. For example, a
// result for a cancelled handler logs "TE" and answers 1: the result is still delivered, then the
// task is ended. A cancelled request logs only "E".
TEST(HandleTaskNotificationTest, AnswersAndCallsByStateBusyFlagAndWindow) {
  RecordingWindow window;
  RecordingWindow owner;
  struct Case {
    const char* name;
    bool busy;
    bool windowExists;
    int32_t state;
    LRESULT answer;
    const wchar_t* calls;
    bool busyAfter;
  };
  const Case cases[] = {
      {"begin sets busy", false, true, TASK_BEGIN, 0, L"B", true},
      {"begin before the window exists", false, false, TASK_BEGIN, 0, L"B", true},
      {"show creates the window", true, false, TASK_SHOW_WINDOW, 0, L"S", true},
      {"request", true, true, TASK_REQUEST, 0, L"R", true},
      {"result", true, true, TASK_RESULT, 0, L"T", true},
      {"end clears busy", true, true, TASK_END, 0, L"E", false},
      {"request to a closed window", true, false, TASK_REQUEST, 1, L"", true},
      {"result to a closed window", true, false, TASK_RESULT, 1, L"", true},
      {"cancelled: a result still arrives", false, true, TASK_RESULT, 1, L"TE", false},
      {"cancelled request", false, true, TASK_REQUEST, 1, L"E", false},
      {"cancelled show", false, false, TASK_SHOW_WINDOW, 1, L"E", false},
      {"unknown state", true, true, 5, 1, L"", true},
  };
  for (const Case& c : cases) {
    LoggingHandler handler;
    // Sets the flag directly rather than through a begin notification, so the log starts empty.
    if (c.busy) handler.SetBusy();
    TaskNotification notification;
    notification.message = WM_TASK_POPUP_MULTI;
    notification.state = c.state;
    // A null handle plays the window that is not there yet or is closed already. Begin and show
    // are accepted without one; a request or a result is answered with 1, makes no call and leaves
    // the busy flag set.
    HWND target = c.windowExists ? window.hwnd() : nullptr;
    EXPECT_EQ(HandleTaskNotification(&handler, target, owner.hwnd(), notification), c.answer)
        << c.name;
    EXPECT_EQ(handler.log, c.calls) << c.name;
    EXPECT_EQ(handler.IsBusy(), c.busyAfter) << c.name;
    // The cancelled show never reaches OnTaskShowWindow, so it has no owner to compare.
    if (c.state == TASK_SHOW_WINDOW && c.busy) {
      EXPECT_EQ(handler.shownOwner, owner.hwnd());
    }
  }

  // Without a handler the answer is 1 as well, so the task stops.
  TaskNotification begin;
  EXPECT_EQ(HandleTaskNotification(nullptr, window.hwnd(), owner.hwnd(), begin), 1)
      << "no window object";
}

}  // namespace
