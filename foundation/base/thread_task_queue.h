// A first-in first-out queue of jobs run one after the other on a thread of
// its own.
#pragma once

#include <windows.h>

#include <deque>

#include "foundation/base/runnable.h"
#include "foundation/base/thread.h"
#include "platform/win/unique_handle.h"

namespace base {

class ThreadTaskQueue : public Runnable {
 public:
  ThreadTaskQueue();
  ThreadTaskQueue(const ThreadTaskQueue&) = delete;
  ThreadTaskQueue& operator=(const ThreadTaskQueue&) = delete;
  ~ThreadTaskQueue() override;

  bool Start();
  // Takes ownership. A task accepted here always runs, even when Stop
  // follows at once; a task offered while not running is destroyed and
  // false returned.
  bool PostTask(ITask* task);
  // Runs what is queued, then ends the thread and waits for it.
  void Stop();
  bool running();

  void Run() override;

 private:
  void RunPendingTasks();

  Thread thread_;
  platform::CriticalSection lock_;
  std::deque<ITask*> tasks_;
  platform::Handle wake_;
  bool running_ = false;
  bool runPendingOnStop_ = false;
};

}  // namespace base
