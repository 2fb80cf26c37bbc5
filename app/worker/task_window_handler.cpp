#include "app/worker/task_window_handler.h"

namespace windows {

LRESULT HandleTaskNotification(TaskWindowHandler* handler, HWND window, HWND owner,
                               const TaskNotification& notification) {
  if (!handler) return 1;
  if (notification.state == TASK_BEGIN) {
    handler->SetBusy();
    handler->OnTaskBegin();
    return 0;
  }
  if (!handler->IsBusy()) {
    // Cancelled or closed since the task began: a result still arrives
    // before the end, then the task is told to stop.
    if (notification.state == TASK_RESULT) handler->OnTaskResult(notification);
    handler->OnTaskEnd();
    return 1;
  }
  // Before the window test: this is where the window gets created.
  if (notification.state == TASK_SHOW_WINDOW) {
    handler->OnTaskShowWindow(owner);
    return 0;
  }
  if (!window || !::IsWindow(window)) return 1;
  switch (notification.state) {
    case TASK_REQUEST:
      handler->OnTaskRequest(notification);
      return 0;
    case TASK_RESULT:
      handler->OnTaskResult(notification);
      return 0;
    case TASK_END:
      handler->ClearBusy();
      handler->OnTaskEnd();
      return 0;
    default:
      return 1;
  }
}

}  // namespace windows
