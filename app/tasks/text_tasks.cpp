/*
 * Reads aloud, copies, pastes or retypes text in two steps. Prepare collects the text into the
 * worker's record, or into the task itself for the layout conversion, and Execute then uses it and
 * gives up when it is empty. Prepare therefore has to run first; the clipboard task has none and
 * reads its text in Execute. Translations go through TranslateRecord with service 0, and the
 * translation is taken from the same record afterwards.
 */
#include "app/tasks/text_tasks.h"

#include <vector>

#include "app/capture/clipboard.h"
#include "app/tasks/layout_conversion.h"
#include "foundation/languages/keyboard_layouts.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "services/script/request_text.h"

namespace windows::tasks {

namespace {

// The steps the copy and replace tasks share; true when there is a
// translation (or an error text) to use.
bool TranslateCaptured(TranslationRecord& record) {
  if (record.text.empty()) return false;
  SetRequestLanguages(record);
  return TranslateRecord(record, 0);
}

}  // namespace

// Any other source value leaves the record alone, so with kTextFromRecord the text of the previous
// task is read.
void TaskListenText::Prepare(TranslationRecord& record) {
  if (source_ == kTextGiven) {
    record.text = text_;
    TrimText(record.text);
  } else if (source_ == kTextFromSelection) {
    CaptureSelectionOrAccessibleText(record.text);
  }
}

void TaskListenText::Execute(TranslationRecord& record) {
  if (record.text.empty()) return;
  std::wstring text = record.text;
  LanguageId language = language_;
  if (translateFirst_) {
    // Set directly, not through SetRequestLanguages, so the task's own language goes out as it is
    // and 0 is not replaced by the option.
    record.source = language_;
    record.target = GetOptions().language_to;
    if (!TranslateRecord(record, 0)) return;
    text = record.translation;
    // An error text is in the language of the program's own texts.
    language = record.IsError() ? LanguageFromName(GetLanguagePack().GetFolder()) : record.target;
  }
  if (!text.empty()) SpeakText(text, language, listenService_);
}

void TaskCopyTranslation::Prepare(TranslationRecord& record) {
  CaptureSelection(record.text, true);
}

void TaskCopyTranslation::Execute(TranslationRecord& record) {
  if (TranslateCaptured(record)) SetClipboardText(record.translation);
}

// Comparing root owners lets a dialog owned by the source window count as that window. Without a
// source window any foreground window will do; with one, having no foreground window counts as a
// mismatch.
bool TaskReplaceSelection::SourceIsInFront() const {
  if (!source_) return true;
  HWND front = ::GetForegroundWindow();
  return front && ::GetAncestor(front, GA_ROOTOWNER) == ::GetAncestor(source_, GA_ROOTOWNER);
}

void TaskReplaceSelection::Prepare(TranslationRecord& record) {
  // Execute relies on this flag: after a refusal the record still holds the previous task's text,
  // which would otherwise be translated and pasted.
  refused_ = !SourceIsInFront();
  if (refused_) return;
  // Untrimmed, so that a blank the user selected after the text stays.
  CaptureSelection(record.text, false);
}

void TaskReplaceSelection::Execute(TranslationRecord& record) {
  if (refused_ || !TranslateCaptured(record)) return;
  std::wstring translation = record.translation;
  TrimResultForShortText(translation, record.text, true);
  // The translation took a while; the user may have gone elsewhere.
  if (!SourceIsInFront()) return;
  ReplaceSelection(translation);
}

void TaskTranslateClipboard::Execute(TranslationRecord& record) {
  std::wstring text = ReadClipboardText();
  if (text.empty()) return;
  record.text = std::move(text);
  SetRequestLanguages(record);
  if (!TranslateRecord(record, 0)) return;
  // The trimming works on a copy, so the record keeps the translation as the service gave it.
  std::wstring translation = record.translation;
  TrimResultForShortText(translation, record.text, false);
  SetClipboardText(translation);
}

void TaskShowIcons::Prepare(TranslationRecord& record) { CaptureSelection(record.text, true); }

// The text stays in the record, where a later task with kTextFromRecord can pick it up.
void TaskShowIcons::Execute(TranslationRecord& record) {
  if (!record.text.empty()) Send(WM_SHOW_ICONS, 0);
}

void TaskCopySelection::Prepare(TranslationRecord& record) { CaptureSelection(record.text, true); }

void TaskCopySelection::Execute(TranslationRecord& record) {
  if (record.text.empty()) return;
  if (GetOptions().remove_line_breaks) RemoveLineBreaks(record);
  SetClipboardText(record.text);
}

// The selection goes into the task's own member, so the worker's record keeps what the previous
// task left. It is untrimmed because the converted text is pasted over the whole selection, blanks
// included.
void TaskConvertTextLayout::Prepare(TranslationRecord& record) { CaptureSelection(text_, false); }

void TaskConvertTextLayout::Execute(TranslationRecord& record) {
  std::vector<HKL> layouts;
  // With a single layout the next one would be the source again, and there would be nothing to
  // convert to.
  if (text_.empty() || !GetKeyboardLayouts(layouts) || layouts.size() < 2) return;
  HKL source = ChooseSourceLayout(text_, layouts);
  HKL target = NextLayout(source, layouts);
  ActivateLayoutInForeground(target);
  std::wstring converted;
  if (ConvertLayoutText(text_, source, target, converted) && !converted.empty())
    ReplaceSelection(converted);
}

}  // namespace windows::tasks
