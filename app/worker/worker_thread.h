// The one long-lived thread that loads the services and then runs one task
// at a time. It has a single task slot and no queue: a task offered while
// the slot is taken, while loading or after a stop is deleted.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "app/worker/task.h"
#include "foundation/base/runnable.h"
#include "foundation/base/thread.h"
#include "platform/win/unique_handle.h"
#include "services/script/translation_record.h"

namespace windows {

// Status codes of WM_WORKER_STATUS.
enum WorkerStatus : WPARAM {
  kWorkerServicesLoaded = 0,
  kWorkerLoadingFailed = 1,
  kWorkerIdleChanged = 2,  // lParam 1 idle, 0 busy
  kWorkerShowBusy = 3,
  kWorkerHideBusy = 4,
  kWorkerFirstTaskDone = 5,
};

// How the worker loads and drops the services; the process-wide registry
// unless a test gives its own.
class ServiceLoader {
 public:
  virtual ~ServiceLoader() = default;
  virtual bool Load() = 0;
  virtual void Unload() = 0;
};

class WorkerThread : public base::Runnable {
 public:
  // A null loader means the process-wide service registry.
  explicit WorkerThread(ServiceLoader* loader = nullptr);
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Does not stop the thread: the owner stops it first.
  ~WorkerThread() override;

  // The window that hears the worker's status; set before Start.
  void SetOwner(HWND owner) { owner_ = owner; }
  bool Start();
  // UI thread only. Ownership passes in every case; false when the task was
  // refused (and deleted).
  bool PostTask(std::unique_ptr<tasks::Task> task);
  // Ends the thread after the task in progress, dispatching this thread's
  // messages while it waits so that the worker's sends are answered.
  void Stop();

  bool IsIdle() const { return pending_.load() == nullptr; }
  bool IsRunning() const { return running_.load(); }

  void Run() override;

 private:
  bool LoadServices();
  void PostStatus(WPARAM code, LPARAM lparam = 0) const;
  void SendStatus(WPARAM code) const;

  ServiceLoader* loader_;
  HWND owner_ = nullptr;
  // Set only once the services loaded; cleared by Stop.
  std::atomic<bool> running_{false};
  // Set by Stop, so that a stop during loading is not undone when the
  // loading ends and sets the running flag.
  std::atomic<bool> stopping_{false};
  // Written by the UI thread only while null, cleared by the worker only
  // after it deleted the task.
  std::atomic<tasks::Task*> pending_{nullptr};
  platform::Handle wake_;
  TranslationRecord record_;
  bool firstRoundDone_ = false;
  base::Thread thread_;
};

}  // namespace windows
