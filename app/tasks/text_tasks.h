// The small tasks that act on other programs' text directly: reading aloud,
// copying or pasting a translation, translating the clipboard, the icon bar
// for a selection and copying a selection. Only the icon-bar task reports.
#pragma once

#include <windows.h>

#include <string>

#include "app/tasks/task_steps.h"
#include "app/worker/task.h"

namespace windows::tasks {

class TaskListenText : public Task {
 public:
  // Language 1 is detected; listen service 0 is the default for the language.
  TaskListenText(HWND target, int source, std::wstring text, LanguageId language,
                 bool translateFirst, ServiceId listenService = 0)
      : Task(target),
        source_(source),
        text_(std::move(text)),
        language_(language),
        translateFirst_(translateFirst),
        listenService_(listenService) {}

  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;

 private:
  int source_;
  std::wstring text_;
  LanguageId language_;
  bool translateFirst_;
  ServiceId listenService_;
};

class TaskCopyTranslation : public Task {
 public:
  using Task::Task;
  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;
};

class TaskReplaceSelection : public Task {
 public:
  // With a source window, the text is taken from and pasted into that window
  // only: when another window is in front by then, nothing happens.
  explicit TaskReplaceSelection(HWND target, HWND source = nullptr)
      : Task(target), source_(source) {}
  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;
  HWND source() const { return source_; }

 private:
  bool SourceIsInFront() const;

  HWND source_;
  bool refused_ = false;
};

class TaskTranslateClipboard : public Task {
 public:
  using Task::Task;
  void Execute(TranslationRecord& record) override;
};

// Asks the application window to show the icon bar for a selection.
class TaskShowIcons : public Task {
 public:
  using Task::Task;
  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;
};

class TaskCopySelection : public Task {
 public:
  using Task::Task;
  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;
};

// Retypes a selection that was typed in the wrong keyboard layout.
class TaskConvertTextLayout : public Task {
 public:
  using Task::Task;
  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;

 private:
  std::wstring text_;
};

}  // namespace windows::tasks
