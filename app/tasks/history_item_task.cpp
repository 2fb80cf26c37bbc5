#include "app/tasks/history_item_task.h"

#include "foundation/window_messages.h"
#include "services/history/history.h"

namespace windows::tasks {

void TaskRenderHistoryItemInMainWindow::Execute(TranslationRecord&) {
  Send(WM_RENDER_HISTORY_ITEM, reinterpret_cast<WPARAM>(entry_));
}

}  // namespace windows::tasks

namespace windows {

const HistoryEntry* FindRenderedHistoryEntry(WPARAM wparam) {
  const auto* entry = reinterpret_cast<const HistoryEntry*>(wparam);
  // Only compared against the live entries, never followed.
  return entry && GetHistory().FindPosition(entry) ? entry : nullptr;
}

}  // namespace windows
