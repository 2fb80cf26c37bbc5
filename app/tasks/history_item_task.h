// Shows a stored history entry in the main window: the worker hands it back
// to the application window, so it never overtakes a task still running. The
// entry travels as a pointer; the application window makes sure it is still
// in the history before anything reads it.
#pragma once

#include <windows.h>

#include "app/worker/task.h"

class HistoryEntry;

namespace windows::tasks {

class TaskRenderHistoryItemInMainWindow : public Task {
 public:
  TaskRenderHistoryItemInMainWindow(HWND target, const HistoryEntry* entry)
      : Task(target), entry_(entry) {}

  // Sends WM_RENDER_HISTORY_ITEM with the entry; the worker never reads it.
  void Execute(TranslationRecord& record) override;

  const HistoryEntry* entry() const { return entry_; }

 private:
  const HistoryEntry* entry_;
};

}  // namespace windows::tasks

namespace windows {

// The entry of a WM_RENDER_HISTORY_ITEM when it is still in the history,
// else null: it may have been deleted, cleared or pushed out while the task
// waited.
const HistoryEntry* FindRenderedHistoryEntry(WPARAM wparam);

}  // namespace windows
