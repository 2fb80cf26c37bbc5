// A job for the worker thread and the reports it sends to the window that
// shows its results.
#pragma once

#include <windows.h>

#include <cstdint>

class TranslationRecord;

namespace windows::tasks {
class Task;
}

// The states of a task's reports, in the order a task sends them.
enum TaskState : int32_t {
  TASK_BEGIN = 0,
  TASK_SHOW_WINDOW = 1,
  TASK_REQUEST = 2,
  TASK_RESULT = 3,
  TASK_END = 4,
};

// One report, built on the worker's stack and passed by address with a
// synchronous send: it and the record it points to are valid only during the
// send, so a window copies whatever it keeps.
struct TaskNotification {
  UINT message = 0;
  windows::tasks::Task* task = nullptr;
  int32_t state = TASK_BEGIN;
  // The record for requests and results, otherwise usually null.
  void* data = nullptr;
};

namespace windows::tasks {

// Created on the UI thread, owned, prepared, executed and deleted by the
// worker thread.
class Task {
 public:
  explicit Task(HWND target) : target_(target) {}
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  virtual ~Task() = default;

  // Captures the input; may press keys in other programs.
  virtual void Prepare(TranslationRecord& record) {}
  // Does the work and reports to the target.
  virtual void Execute(TranslationRecord& record) {}

  HWND target() const { return target_; }

  // Sends one report; true when the window answered 0 (go on). A target that
  // is gone gets nothing and counts as stop.
  bool Notify(UINT message, int32_t state, void* data = nullptr);
  // A one-shot request that is no report; 0 when the target is gone.
  LRESULT Send(UINT message, WPARAM wparam);

 private:
  HWND target_;
};

}  // namespace windows::tasks
