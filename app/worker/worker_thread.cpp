/*
 * Loads the services on a thread of its own, then sleeps on an event until a task or a stop
 * arrives. PostTask fills the slot and signals the event; Run prepares, executes and deletes the
 * task and only then frees the slot. The owner window follows along through WM_WORKER_STATUS: the
 * busy display is sent, so the worker waits for it, while the other codes are posted.
 */
#include "app/worker/worker_thread.h"

#include <objbase.h>

#include "foundation/window_messages.h"
#include "services/script/services_factory.h"

namespace windows {
namespace {

class RegistryLoader : public ServiceLoader {
 public:
  bool Load() override { return GetServicesFactory().LoadServices(); }
  void Unload() override { GetServicesFactory().UnloadServices(); }
};

ServiceLoader& ProcessRegistryLoader() {
  static RegistryLoader loader;
  return loader;
}

}  // namespace

// The event resets itself after one wait and keeps a signal set while nobody waits, so a wake-up
// that arrives between two waits is not lost.
WorkerThread::WorkerThread(ServiceLoader* loader)
    : loader_(loader ? loader : &ProcessRegistryLoader()),
      wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WorkerThread::~WorkerThread() { delete pending_.exchange(nullptr); }

bool WorkerThread::Start() {
  stopping_.store(false);
  return thread_.Start(this);
}

bool WorkerThread::PostTask(std::unique_ptr<tasks::Task> task) {
  if (!task || !running_.load() || stopping_.load() || pending_.load()) return false;
  // Store the task first, then wake the worker: the event orders the hand-over.
  pending_.store(task.release());
  ::SetEvent(wake_.get());
  return true;
}

void WorkerThread::Stop() {
  stopping_.store(true);
  // Cleared before the event is set, so that a worker woken by it finds the flag down and leaves
  // its loop.
  running_.store(false);
  ::SetEvent(wake_.get());
  thread_.Join();
}

void WorkerThread::PostStatus(WPARAM code, LPARAM lparam) const {
  if (owner_ && ::IsWindow(owner_)) ::PostMessageW(owner_, WM_WORKER_STATUS, code, lparam);
}

void WorkerThread::SendStatus(WPARAM code) const {
  if (owner_ && ::IsWindow(owner_)) ::SendMessageW(owner_, WM_WORKER_STATUS, code, 0);
}

bool WorkerThread::LoadServices() {
  SendStatus(kWorkerShowBusy);
  const bool loaded = loader_->Load();
  SendStatus(kWorkerHideBusy);
  if (loaded) {
    PostStatus(kWorkerServicesLoaded);
    return true;
  }
  PostStatus(kWorkerLoadingFailed);
  loader_->Unload();
  return false;
}

void WorkerThread::Run() {
  // The service scripts run in script engines of this thread.
  const bool com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (LoadServices()) {
    if (!stopping_.load()) running_.store(true);
    while (running_.load()) {
      PostStatus(kWorkerIdleChanged, 1);
      ::WaitForSingleObject(wake_.get(), INFINITE);
      // A stop signals the same event as a task, so the flag is read again after the wait. A task
      // still in the slot is then not run; the destructor deletes it.
      if (!running_.load()) break;
      PostStatus(kWorkerIdleChanged, 0);
      if (tasks::Task* task = pending_.load()) {
        task->Prepare(record_);
        SendStatus(kWorkerShowBusy);
        task->Execute(record_);
        SendStatus(kWorkerHideBusy);
        delete task;
        pending_.store(nullptr);
      }
      if (!firstRoundDone_) {
        firstRoundDone_ = true;
        PostStatus(kWorkerFirstTaskDone);
      }
    }
    loader_->Unload();
  }
  if (com) ::CoUninitialize();
}

}  // namespace windows
