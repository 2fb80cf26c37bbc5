// The worker's one task slot, its status reports and its stop, with fake
// services and tasks and a window of the test thread as the owner.
#include "app/worker/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/window_messages.h"
#include "platform/win/unique_handle.h"
#include "tests/app/worker/recording_window.h"
#include "tests/support/message_pump.h"

namespace {

using app_tests::RecordingWindow;
using app_tests::StatusSeen;
using testing_support::PumpPending;
using testing_support::PumpUntil;
using windows::WorkerThread;

class FakeLoader : public windows::ServiceLoader {
 public:
  explicit FakeLoader(bool result) : result_(result) {}
  // Load waits for the gate until Open.
  void Close() { gate_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }
  void Open() { ::SetEvent(gate_.get()); }
  bool Load() override {
    if (gate_) ::WaitForSingleObject(gate_.get(), INFINITE);
    loads++;
    return result_;
  }
  void Unload() override { unloads++; }
  std::atomic<int> loads{0};
  std::atomic<int> unloads{0};

 private:
  bool result_;
  platform::Handle gate_;
};

// What a fake task did, kept after the worker deleted it.
struct TaskLog {
  DWORD prepareThread = 0;
  DWORD executeThread = 0;
  std::wstring textSeen;
  std::atomic<bool> deleted{false};
};

class FakeTask : public windows::tasks::Task {
 public:
  FakeTask(HWND target, std::shared_ptr<TaskLog> log, std::function<void(FakeTask&)> execute = {})
      : Task(target), log_(std::move(log)), execute_(std::move(execute)) {}
  ~FakeTask() override { log_->deleted = true; }
  void Prepare(TranslationRecord& record) override { log_->prepareThread = ::GetCurrentThreadId(); }
  void Execute(TranslationRecord& record) override {
    log_->executeThread = ::GetCurrentThreadId();
    log_->textSeen = record.text;
    record.text += L"+";
    if (execute_) execute_(*this);
  }

 private:
  std::shared_ptr<TaskLog> log_;
  std::function<void(FakeTask&)> execute_;
};

constexpr StatusSeen Sent(WPARAM code) { return {code, 0, true}; }
constexpr StatusSeen Posted(WPARAM code, LPARAM lparam = 0) { return {code, lparam, false}; }

// Sent messages are dispatched ahead of posted ones, so the order in which
// the window sees them is no order of the worker's: each kind is compared on
// its own.
std::vector<StatusSeen> OfKind(const std::vector<StatusSeen>& seen, bool sent) {
  std::vector<StatusSeen> out;
  for (const StatusSeen& s : seen)
    if (s.sent == sent) out.push_back(s);
  return out;
}

size_t CountOf(const std::vector<StatusSeen>& seen, StatusSeen status) {
  size_t n = 0;
  for (const StatusSeen& s : seen) n += s == status;
  return n;
}

bool WaitFor(const std::atomic<bool>& flag) {
  const DWORD start = ::GetTickCount();
  while (!flag && ::GetTickCount() - start < 30000) ::Sleep(5);
  return flag;
}

TEST(WorkerThreadTest, FailedLoadReportsAndEndsTheThread) {
  RecordingWindow owner;
  FakeLoader loader(false);
  WorkerThread worker(&loader);
  worker.SetOwner(owner.hwnd());
  ASSERT_TRUE(worker.Start());
  ASSERT_TRUE(PumpUntil([&] { return owner.statuses.size() == 3; }));
  worker.Stop();
  PumpPending();

  EXPECT_EQ(OfKind(owner.statuses, true), (std::vector<StatusSeen>{Sent(3), Sent(4)}));
  EXPECT_EQ(OfKind(owner.statuses, false),
            (std::vector<StatusSeen>{Posted(windows::kWorkerLoadingFailed)}));
  EXPECT_EQ(loader.unloads, 1);
  EXPECT_FALSE(worker.IsRunning());
  auto log = std::make_shared<TaskLog>();
  EXPECT_FALSE(worker.PostTask(std::make_unique<FakeTask>(owner.hwnd(), log)));
  EXPECT_TRUE(log->deleted);
}

TEST(WorkerThreadTest, OneSlotAndTheStatusOfEachTask) {
  RecordingWindow owner;
  FakeLoader loader(true);
  loader.Close();
  WorkerThread worker(&loader);
  worker.SetOwner(owner.hwnd());
  ASSERT_TRUE(worker.Start());

  // Still loading: refused.
  auto early = std::make_shared<TaskLog>();
  EXPECT_FALSE(worker.PostTask(std::make_unique<FakeTask>(owner.hwnd(), early)));
  EXPECT_TRUE(early->deleted);
  loader.Open();
  ASSERT_TRUE(PumpUntil([&] { return CountOf(owner.statuses, Posted(2, 1)) == 1; }));
  EXPECT_EQ(owner.statuses, (std::vector<StatusSeen>{Sent(3), Sent(4), Posted(0), Posted(2, 1)}));
  EXPECT_TRUE(worker.IsIdle());
  owner.statuses.clear();

  // A task that holds the slot until released.
  platform::Handle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::atomic<bool> executing{false};
  auto first = std::make_shared<TaskLog>();
  ASSERT_TRUE(worker.PostTask(std::make_unique<FakeTask>(owner.hwnd(), first, [&](FakeTask&) {
    executing = true;
    ::WaitForSingleObject(release.get(), INFINITE);
  })));
  ASSERT_TRUE(PumpUntil([&] { return executing.load(); }));
  EXPECT_FALSE(worker.IsIdle());
  auto refused = std::make_shared<TaskLog>();
  EXPECT_FALSE(worker.PostTask(std::make_unique<FakeTask>(owner.hwnd(), refused)));
  EXPECT_TRUE(refused->deleted);
  EXPECT_FALSE(first->deleted);
  ::SetEvent(release.get());
  ASSERT_TRUE(PumpUntil([&] { return CountOf(owner.statuses, Posted(2, 1)) == 1; }));
  EXPECT_EQ(OfKind(owner.statuses, true), (std::vector<StatusSeen>{Sent(3), Sent(4)}));
  EXPECT_EQ(
      OfKind(owner.statuses, false),
      (std::vector<StatusSeen>{Posted(2, 0), Posted(windows::kWorkerFirstTaskDone), Posted(2, 1)}));
  EXPECT_TRUE(first->deleted);
  EXPECT_TRUE(worker.IsIdle());
  EXPECT_NE(first->prepareThread, ::GetCurrentThreadId());
  EXPECT_EQ(first->prepareThread, first->executeThread);
  owner.statuses.clear();

  // The next task finds what the previous one left in the record; no
  // second first-task status.
  auto second = std::make_shared<TaskLog>();
  ASSERT_TRUE(worker.PostTask(std::make_unique<FakeTask>(owner.hwnd(), second)));
  ASSERT_TRUE(PumpUntil([&] { return CountOf(owner.statuses, Posted(2, 1)) == 1; }));
  EXPECT_EQ(OfKind(owner.statuses, true), (std::vector<StatusSeen>{Sent(3), Sent(4)}));
  EXPECT_EQ(OfKind(owner.statuses, false), (std::vector<StatusSeen>{Posted(2, 0), Posted(2, 1)}));
  EXPECT_EQ(second->textSeen, L"+");

  worker.Stop();
  EXPECT_EQ(loader.unloads, 1);
  EXPECT_FALSE(
      worker.PostTask(std::make_unique<FakeTask>(owner.hwnd(), std::make_shared<TaskLog>())));
}

// No owner window: the status reports are dropped, and the test thread can
// wait without dispatching until the task is under way.
TEST(WorkerThreadTest, StopLetsTheRunningTaskFinishAndAnswersItsReports) {
  RecordingWindow target;
  FakeLoader loader(true);
  WorkerThread worker(&loader);
  ASSERT_TRUE(worker.Start());
  const DWORD start = ::GetTickCount();
  while (!worker.IsRunning() && ::GetTickCount() - start < 30000) ::Sleep(5);
  ASSERT_TRUE(worker.IsRunning());

  std::atomic<bool> started{false};
  std::vector<bool> answers;
  auto log = std::make_shared<TaskLog>();
  ASSERT_TRUE(worker.PostTask(std::make_unique<FakeTask>(target.hwnd(), log, [&](FakeTask& task) {
    started = true;
    for (int state : {TASK_BEGIN, TASK_RESULT, TASK_END})
      answers.push_back(task.Notify(WM_TASK_POPUP_SINGLE, state));
  })));
  ASSERT_TRUE(WaitFor(started));
  worker.Stop();

  EXPECT_TRUE(log->deleted);
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(target.reports.size(), 3u);
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(loader.unloads, 1);
}

// The exit command can come while the services still load: the worker must
// end when the loading does instead of waiting for a task for ever.
TEST(WorkerThreadTest, StopDuringLoadingEndsTheWorker) {
  RecordingWindow helper;
  FakeLoader loader(true);
  loader.Close();
  helper.onMessage = [&](UINT msg, WPARAM) {
    if (msg == WM_APP) loader.Open();
  };
  WorkerThread worker(&loader);
  ASSERT_TRUE(worker.Start());
  // Dispatched by the stop's own wait, while the loading still blocks.
  ::PostMessageW(helper.hwnd(), WM_APP, 0, 0);
  worker.Stop();

  EXPECT_EQ(loader.loads, 1);
  EXPECT_EQ(loader.unloads, 1);
  EXPECT_FALSE(worker.IsRunning());
  auto log = std::make_shared<TaskLog>();
  EXPECT_FALSE(worker.PostTask(std::make_unique<FakeTask>(helper.hwnd(), log)));
  EXPECT_TRUE(log->deleted);
}

}  // namespace
