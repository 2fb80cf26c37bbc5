// Shows a stored history entry in the main window: the worker hands it back
// to the application window, so it never overtakes a task still running.
#pragma once

#include <windows.h>

#include "app/worker/task.h"

class HistoryEntry;

namespace windows::tasks {

class TaskRenderHistoryItemInMainWindow : public Task {
 public:
  TaskRenderHistoryItemInMainWindow(HWND target, HistoryEntry* entry)
      : Task(target), entry_(entry) {}

  void Execute(TranslationRecord& record) override;

  HistoryEntry* entry() const { return entry_; }

 private:
  HistoryEntry* entry_;
};

}  // namespace windows::tasks
