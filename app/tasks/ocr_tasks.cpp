#include "app/tasks/ocr_tasks.h"

#include "app/capture/clipboard.h"
#include "app/tasks/translation_tasks.h"
#include "foundation/window_messages.h"
#include "services/providers/ocr_space_provider.h"
#include "services/script/translation_record.h"

namespace windows::tasks {
bool TaskOcrBase::Recognize(std::wstring& text) {
  common::OcrProvider* provider = common::GetOcrProvider();
  // Without a provider there is no error text to show either; the failure
  // notice still tells the user that nothing came of the picture.
  if (provider && bitmap_ && common::RunOcr(provider, bitmap_.get(), language_)) {
    text = provider->resultText();
    return true;
  }
  if (target()) ::PostMessageW(target(), WM_OCR_FAILED, 0, 0);
  return false;
}

void TaskOcr::Execute(TranslationRecord&) {
  std::wstring text;
  if (!Recognize(text)) return;
  // The recognised text starts a translation of its own, not a follow-up of
  // whatever the worker's record holds from the task before.
  // The text goes in through Prepare: for a given text it only copies it
  // into the record, and Execute alone would find an empty record.
  TaskShowMainWindow show(target(), kTextGiven, text, language());
  TranslationRecord fresh;
  show.Prepare(fresh);
  show.Execute(fresh);
}

void TaskOcrCopyImageTextToClipboard::Execute(TranslationRecord&) {
  std::wstring text;
  if (Recognize(text)) SetClipboardText(text);
}

}  // namespace windows::tasks
