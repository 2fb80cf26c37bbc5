/*
 * Asks the request window whether it is idle with a message that waits for the answer, hands it
 * tasks with one that does not, and stops a reading through the text player unless a replacement
 * is set.
 */
#include "app/windows/popup/popup_requests.h"

#include "foundation/window_messages.h"
#include "services/providers/text_player.h"

namespace windows {
namespace {

ReadingStopper readingStopper = nullptr;

}  // namespace

bool IsRequestWindowIdle(HWND requestWindow) {
  return requestWindow && ::SendMessageW(requestWindow, WM_QUERY_IDLE, 0, 0) != 0;
}

void PostTaskTo(HWND requestWindow, std::unique_ptr<tasks::Task> task) {
  if (!task || !requestWindow) return;
  // The pointer lets go only after a successful post, so the task has one owner at a time.
  if (::PostMessageW(requestWindow, WM_RUN_TASK, reinterpret_cast<WPARAM>(task.get()), 0))
    task.release();
}

}  // namespace windows

namespace windows {

bool StopReadingAloud() {
  if (readingStopper) return readingStopper();
  return GetTextPlayer().StopIfSpeaking();
}

void SetReadingStopperForTesting(ReadingStopper stopper) { readingStopper = stopper; }

}  // namespace windows
