// The tasks that show translations in the main window and the popup.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/tasks/task_steps.h"
#include "app/worker/task.h"

namespace windows::tasks {

// Translates with every active service for the main window, with back
// translations when "BackTranslation" is on.
class TaskShowMainWindow : public Task {
 public:
  // Source language 0 takes "LanguageFrom".
  TaskShowMainWindow(HWND target, int source, std::wstring text = {}, LanguageId language = 0)
      : Task(target), source_(source), text_(std::move(text)), language_(language) {}

  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;

 private:
  int source_;
  std::wstring text_;
  LanguageId language_;
};

// How the popup places itself for a task.
enum PopupTrigger : int {
  kPopupInPlace = 0,
  kPopupHotKey = 1,
  kPopupMouseSelection = 2,
};

// Hot keys anchor the popup at this point, which means "near the pointer".
constexpr int32_t kPopupAnchorAtPointer = -11;

class TaskShowPopupWindow : public Task {
 public:
  TaskShowPopupWindow(HWND target, int source, int trigger, int32_t x = kPopupAnchorAtPointer,
                      int32_t y = kPopupAnchorAtPointer, bool readAloud = false)
      : Task(target), source_(source), trigger_(trigger), x_(x), y_(y), readAloud_(readAloud) {}

  void Prepare(TranslationRecord& record) override;
  void Execute(TranslationRecord& record) override;

  int trigger() const { return trigger_; }
  POINT anchor() const { return {x_, y_}; }
  bool readAloud() const { return readAloud_; }

 private:
  int source_;
  int trigger_;
  int32_t x_;
  int32_t y_;
  bool readAloud_;
};

// Translates the main window's source pane; its target is the main window.
class TaskTranslateInMainWindow : public Task {
 public:
  TaskTranslateInMainWindow(HWND target, std::wstring text, LanguageId source, LanguageId language,
                            bool flag, bool backTranslation);

  void Execute(TranslationRecord& record) override;

  // Read by the main window when the reports arrive.
  bool flag() const { return flag_; }

 private:
  std::wstring text_;
  LanguageId source_;
  LanguageId target_;
  bool flag_;
  bool backTranslation_;
};

// Translates the user's edit of the last translation back, for the main
// window's back-translation pane.
class TaskAutoBackTranslation : public Task {
 public:
  TaskAutoBackTranslation(HWND target, std::wstring text) : Task(target), text_(std::move(text)) {}

  void Execute(TranslationRecord& record) override;

 private:
  std::wstring text_;
};

// The back translation of a result, reported as a result with the back
// message; false when the window said stop.
bool ReportBackTranslation(Task& task, UINT message, const TranslationRecord& result);

}  // namespace windows::tasks
