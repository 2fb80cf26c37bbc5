/*
 * Runs code on a base::Thread and on the thread of a ThreadTaskQueue, and checks starting,
 * waiting, stopping and who deletes a task, then the helpers for observer lists. The bodies and
 * tasks write into local variables of the test, mostly without locks. A test therefore has to join
 * the thread or stop the queue before it reads those results and before the locals go out of
 * scope.
 */
#include "foundation/base/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

#include "foundation/base/observer.h"
#include "foundation/base/thread_task_queue.h"

namespace {

// Start takes the address of this object, not a copy, so it has to outlive the run. Where it is
// declared after the thread it is destroyed first, and the thread must have ended by then.
class FunctionRunnable : public base::Runnable {
 public:
  explicit FunctionRunnable(std::function<void()> body) : body_(std::move(body)) {}
  void Run() override { body_(); }

 private:
  std::function<void()> body_;
};

// A thread that was never started counts as finished: Join and Wait(0) both give true.
TEST(ThreadTest, StartRefusesANullRunnableAndJoinOfNothingIsImmediate) {
  base::Thread thread;
  EXPECT_FALSE(thread.Start(nullptr));
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(thread.Join());
  EXPECT_TRUE(thread.Wait(0));
}

TEST(ThreadTest, StartReturnsOnceTheThreadRunsAndItCanStartAgain) {
  base::Thread thread;
  // Manual reset: once set, the event stays set, so the second run passes its wait without another
  // SetEvent.
  HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> runs{0};
  FunctionRunnable body([&] {
    ++runs;
    ::WaitForSingleObject(release, INFINITE);
  });
  ASSERT_TRUE(thread.Start(&body));
  EXPECT_TRUE(thread.IsRunning());
  // A zero timeout only polls. The body is held by the event, so the thread cannot have ended yet.
  EXPECT_FALSE(thread.Wait(0));
  ::SetEvent(release);
  EXPECT_TRUE(thread.Wait(INFINITE));
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_TRUE(thread.Start(&body));
  EXPECT_TRUE(thread.Join());
  EXPECT_EQ(runs, 2);
  ::CloseHandle(release);
}

// Answers 1 so that the sender can add up the replies: three delivered messages make 3, while a
// failed send would add 0. The counter needs no lock because the procedure runs on the thread that
// owns the window.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_APP) {
    ++*reinterpret_cast<int*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return 1;
  }
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The thread being joined sends to a window of the joining thread; the join
// must dispatch that, and a WM_QUIT it meets must survive it.
TEST(ThreadTest, JoinDispatchesSentMessagesAndKeepsAQuitMessage) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VerbalynxTest_JoinTarget";
  ::RegisterClassW(&wc);
  HWND target = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  wc.hInstance, nullptr);
  ASSERT_NE(target, nullptr);
  int received = 0;
  ::SetWindowLongPtrW(target, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&received));

  ::PostQuitMessage(3);
  LRESULT answer = 0;
  FunctionRunnable body([&] {
    // A send to another thread's window blocks until that thread dispatches it. A join that merely
    // waited for the thread's handle would deadlock here.
    for (int i = 0; i < 3; ++i) answer += ::SendMessageW(target, WM_APP, 0, 0);
  });
  base::Thread thread;
  ASSERT_TRUE(thread.Start(&body));
  EXPECT_TRUE(thread.Join());
  EXPECT_EQ(received, 3);
  EXPECT_EQ(answer, 3);

  MSG msg;
  bool quit = false;
  // Empties the queue and looks for the quit message with its exit code, 3, unchanged.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) quit = msg.wParam == 3;
  EXPECT_TRUE(quit);
  ::DestroyWindow(target);
}

// The destructor counts deletions, which is how the tests see that the queue disposes of its
// tasks. The log has no lock and may be read only after Stop.
class RecordingTask : public base::ITask {
 public:
  RecordingTask(std::vector<int>& log, int id, int* destroyed)
      : log_(log), id_(id), destroyed_(destroyed) {}
  ~RecordingTask() override {
    if (destroyed_) ++*destroyed_;
  }
  void Run() override { log_.push_back(id_); }

 private:
  std::vector<int>& log_;
  int id_;
  int* destroyed_;
};

TEST(ThreadTaskQueueTest, TasksAcceptedBeforeStopStillRunInOrder) {
  std::vector<int> log;
  int destroyed = 0;
  base::ThreadTaskQueue queue;
  ASSERT_TRUE(queue.Start());
  for (int id = 1; id <= 3; ++id)
    EXPECT_TRUE(queue.PostTask(new RecordingTask(log, id, &destroyed)));
  // Stop returns after the accepted tasks have run and been deleted, so both checks below can
  // follow at once.
  queue.Stop();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(destroyed, 3);
}

// PostTask takes ownership even when it refuses: the task is deleted before the call returns
// false, and the caller must not delete it again. This holds both before Start and after Stop.
TEST(ThreadTaskQueueTest, TasksOfferedWhileNotRunningAreDestroyed) {
  std::vector<int> log;
  int destroyed = 0;
  base::ThreadTaskQueue queue;
  EXPECT_FALSE(queue.PostTask(new RecordingTask(log, 1, &destroyed)));
  EXPECT_EQ(destroyed, 1);
  ASSERT_TRUE(queue.Start());
  queue.Stop();
  EXPECT_FALSE(queue.PostTask(new RecordingTask(log, 2, &destroyed)));
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(log.empty());
}

// A task may post further tasks; they run in the same drain.
class ChainTask : public base::ITask {
 public:
  ChainTask(base::ThreadTaskQueue& queue, std::vector<int>& log, int left, HANDLE done)
      : queue_(queue), log_(log), left_(left), done_(done) {}
  void Run() override {
    log_.push_back(left_);
    // Starting from 3, the log becomes 3, 2, 1, 0. Only the last task, with 0 left, signals the
    // event.
    if (left_ > 0)
      queue_.PostTask(new ChainTask(queue_, log_, left_ - 1, done_));
    else
      ::SetEvent(done_);
  }

 private:
  base::ThreadTaskQueue& queue_;
  std::vector<int>& log_;
  int left_;
  HANDLE done_;
};

TEST(ThreadTaskQueueTest, ATaskMayPostMoreTasks) {
  std::vector<int> log;
  base::ThreadTaskQueue queue;
  ASSERT_TRUE(queue.Start());
  HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Waiting for the event before Stop makes sure that the whole chain has been posted while the
  // queue still accepts tasks.
  queue.PostTask(new ChainTask(queue, log, 3, done));
  ::WaitForSingleObject(done, INFINITE);
  queue.Stop();
  ::CloseHandle(done);
  EXPECT_EQ(log, (std::vector<int>{3, 2, 1, 0}));
}

TEST(ObserverTest, AddTwiceKeepsOneAndRemovingAnAbsentOneChangesNothing) {
  struct Listener : base::Observer {};
  Listener a, b;
  std::vector<Listener*> observers;
  base::AddObserver(observers, &a);
  base::AddObserver(observers, &a);
  base::AddObserver(observers, &b);
  EXPECT_EQ(observers, (std::vector<Listener*>{&a, &b}));
  base::RemoveObserver(observers, static_cast<Listener*>(nullptr));
  EXPECT_EQ(observers.size(), 2u);
  // Starts at a wrong value, so the 1 below must come from FindObserver.
  size_t index = 9;
  EXPECT_TRUE(base::FindObserver(observers, &b, index));
  EXPECT_EQ(index, 1u);
  base::RemoveObserver(observers, &a);
  EXPECT_FALSE(base::FindObserver(observers, &a, index));
}

}  // namespace
