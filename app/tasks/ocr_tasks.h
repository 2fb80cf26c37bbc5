// The tasks that recognise the text of a picked screen area: one shows the
// text with its translations in the main window, the other puts it on the
// clipboard. Both tell the application window when recognition fails.
#pragma once

#include <windows.h>

#include <string>

#include "app/worker/task.h"
#include "foundation/languages/language_table.h"
#include "platform/win/unique_handle.h"

namespace windows::tasks {

class TaskOcrBase : public Task {
 public:
  // The task owns the bitmap and deletes it with itself.
  TaskOcrBase(HWND target, HBITMAP bitmap, LanguageId language)
      : Task(target), bitmap_(bitmap), language_(language) {}

  HBITMAP bitmap() const { return bitmap_.get(); }
  LanguageId language() const { return language_; }

 protected:
  // The recognised text; false (and WM_OCR_FAILED posted) when there is no
  // provider or it failed.
  bool Recognize(std::wstring& text);

 private:
  platform::Bitmap bitmap_;
  LanguageId language_;
};

class TaskOcr : public TaskOcrBase {
 public:
  using TaskOcrBase::TaskOcrBase;
  void Execute(TranslationRecord& record) override;
};

class TaskOcrCopyImageTextToClipboard : public TaskOcrBase {
 public:
  using TaskOcrBase::TaskOcrBase;
  void Execute(TranslationRecord& record) override;
};

}  // namespace windows::tasks
