#include "app/tasks/history_item_task.h"

#include "foundation/window_messages.h"

namespace windows::tasks {

void TaskRenderHistoryItemInMainWindow::Execute(TranslationRecord&) {
  Send(WM_RENDER_HISTORY_ITEM, reinterpret_cast<WPARAM>(entry_));
}

}  // namespace windows::tasks
