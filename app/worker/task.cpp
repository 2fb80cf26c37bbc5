/*
 * Delivers a task's reports and requests to its target window by synchronous sends, so the calling
 * thread waits until the window has handled each one and can act on the answer.
 */
#include "app/worker/task.h"

namespace windows::tasks {

bool Task::Notify(UINT message, int32_t state, void* data) {
  if (!target_ || !::IsWindow(target_)) return false;
  TaskNotification notification;
  notification.message = message;
  notification.task = this;
  notification.state = state;
  notification.data = data;
  return ::SendMessageW(target_, message, reinterpret_cast<WPARAM>(&notification), 0) == 0;
}

LRESULT Task::Send(UINT message, WPARAM wparam) {
  if (!target_ || !::IsWindow(target_)) return 0;
  return ::SendMessageW(target_, message, wparam, 0);
}

}  // namespace windows::tasks
