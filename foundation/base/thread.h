// The program's own threads: a base::Thread runs one base::Runnable.
#pragma once

#include <windows.h>

#include "foundation/base/runnable.h"
#include "platform/win/unique_handle.h"

namespace base {

class Thread {
 public:
  Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // Neither waits for nor stops the thread: that is the owner's duty.
  ~Thread();

  // Starts a thread running the runnable and returns once it has begun.
  // False for a null runnable or when the thread cannot be created.
  bool Start(Runnable* runnable);
  bool IsRunning() const;
  // True when the thread is not running or ended within the time.
  bool Wait(DWORD milliseconds) const;
  // Waits for the thread while dispatching this thread's messages, so that
  // a thread which sends to a window of this thread can still finish. True
  // when it ended (or never ran).
  bool Join();

  DWORD id() const { return id_; }
  HANDLE handle() const { return handle_.get(); }

 private:
  static DWORD WINAPI ThreadProc(void* param);

  Runnable* runnable_ = nullptr;
  platform::Handle handle_;
  DWORD id_ = 0;
  platform::Handle started_;
};

}  // namespace base
