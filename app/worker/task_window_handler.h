// The side of the task conversation that a result window implements, and the
// dispatcher that turns a relayed report into calls on it.
#pragma once

#include <windows.h>

#include "app/worker/task.h"

namespace windows {

class TaskWindowHandler {
 public:
  TaskWindowHandler() = default;
  TaskWindowHandler(const TaskWindowHandler&) = delete;
  TaskWindowHandler& operator=(const TaskWindowHandler&) = delete;

  virtual void OnTaskBegin() {}
  // Where a window that does not exist yet is created, still hidden.
  virtual void OnTaskShowWindow(HWND owner) = 0;
  virtual void OnTaskRequest(const TaskNotification& notification) = 0;
  virtual void OnTaskResult(const TaskNotification& notification) = 0;
  virtual void OnTaskEnd() {}
  virtual ~TaskWindowHandler() = default;

  // A window clears its busy flag to cancel its running task: the next
  // report then ends it.
  void SetBusy() { busy_ = true; }
  void ClearBusy() { busy_ = false; }
  bool IsBusy() const { return busy_; }

 private:
  bool busy_ = false;
};

// The answer to a relayed report: 0 go on, 1 stop. The handler may be null
// (its window object does not exist); window is the handler's window, owner
// the application window. UI thread only.
LRESULT HandleTaskNotification(TaskWindowHandler* handler, HWND window, HWND owner,
                               const TaskNotification& notification);

}  // namespace windows
