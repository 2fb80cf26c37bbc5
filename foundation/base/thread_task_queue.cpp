/*
 * Runs posted tasks in order on one worker thread. PostTask appends under the lock and signals an
 * auto-reset event; Run wakes on it and drains the whole queue, so several posts may share one
 * wake-up. Stop clears running_, signals once more and waits for the worker's last pass.
 */
#include "foundation/base/thread_task_queue.h"

namespace base {

ThreadTaskQueue::ThreadTaskQueue() : wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

ThreadTaskQueue::~ThreadTaskQueue() {
  Stop();
  for (ITask* task : tasks_) delete task;
  tasks_.clear();
}

bool ThreadTaskQueue::Start() {
  if (!wake_) return false;
  {
    platform::ScopedLock lock(lock_);
    if (running_) return false;
    running_ = true;
    runPendingOnStop_ = true;
  }
  if (thread_.Start(this)) return true;
  // A queue whose thread never started must refuse tasks, or they would
  // wait for ever.
  platform::ScopedLock lock(lock_);
  running_ = false;
  return false;
}

bool ThreadTaskQueue::running() {
  platform::ScopedLock lock(lock_);
  return running_;
}

bool ThreadTaskQueue::PostTask(ITask* task) {
  if (!task) return false;
  {
    platform::ScopedLock lock(lock_);
    if (running_ && wake_) {
      tasks_.push_back(task);
      ::SetEvent(wake_.get());
      return true;
    }
  }
  delete task;
  return false;
}

void ThreadTaskQueue::Stop() {
  {
    platform::ScopedLock lock(lock_);
    if (!running_) return;
    running_ = false;
  }
  ::SetEvent(wake_.get());
  // Wait with the lock released, because the worker needs it to see running_ change and to empty
  // the queue.
  thread_.Wait(INFINITE);
}

void ThreadTaskQueue::Run() {
  for (;;) {
    {
      platform::ScopedLock lock(lock_);
      // A signal sent between this check and the wait is not lost, since the event stays set until
      // a wait consumes it.
      if (!running_) break;
    }
    ::WaitForSingleObject(wake_.get(), INFINITE);
    RunPendingTasks();
  }
  // Tasks accepted before the stop still run, in this last pass.
  RunPendingTasks();
}

void ThreadTaskQueue::RunPendingTasks() {
  for (;;) {
    ITask* task = nullptr;
    bool run = false;
    {
      platform::ScopedLock lock(lock_);
      if (tasks_.empty()) return;
      task = tasks_.front();
      tasks_.pop_front();
      run = running_ || runPendingOnStop_;
    }
    // The lock is free here, so a task may itself call PostTask.
    if (run) task->Run();
    delete task;
  }
}

}  // namespace base
