/*
 * Runs translations for the main window and the popup and reports their progress to the target
 * window. A full run goes from TASK_BEGIN through the request and the results to TASK_END; when
 * the window answers a later report with false, the run stops at once and sends no TASK_END. The
 * number of services in the user's order picks the single or the multi messages. One record serves
 * all services of a run, so its languages are set again before each of them.
 */
#include "app/tasks/translation_tasks.h"

#include "foundation/settings/options.h"
#include "foundation/window_messages.h"

namespace windows::tasks {

namespace {

ServiceIdList TranslationOrder() {
  ServiceIdList order;
  GetOptions().GetServicesOrder(order, kTranslationServices);
  return order;
}

}  // namespace

// True means "carry on", which is also the answer for a skipped error text; only false from the
// window ends the caller's run.
bool ReportBackTranslation(Task& task, UINT message, const TranslationRecord& result) {
  // An error text is no translation: sending it to a service would only
  // translate the message back.
  if (result.IsError()) return true;
  TranslationRecord back;
  MakeBackTranslationRecord(result, back);
  // The outcome is not checked: the back record is reported even when nothing was translated. The
  // window gets the address of a local record, which is valid only until Notify returns.
  TranslateRecord(back, static_cast<ServiceId>(back.serviceId));
  return task.Notify(message, TASK_RESULT, &back);
}

void TaskShowMainWindow::Prepare(TranslationRecord& record) {
  switch (source_) {
    case kTextGiven:
      record.text = text_;
      TrimText(record.text);
      break;
    case kTextFromSelection:
      CaptureSelectionOrAccessibleText(record.text);
      break;
    case kTextFromClipboard:
      record.text = ReadClipboardText();
      break;
    default:
      break;
  }
}

void TaskShowMainWindow::Execute(TranslationRecord& record) {
  const ServiceIdList order = TranslationOrder();
  // An empty order counts as single here: 0 or 1 services use the single messages, 2 or more the
  // multi ones.
  const bool multi = order.size() >= 2;
  const UINT message = multi ? WM_TASK_MAIN_MULTI : WM_TASK_MAIN_SINGLE;
  const UINT backMessage = multi ? WM_TASK_BACK_MULTI : WM_TASK_BACK_SINGLE;
  const bool back = GetOptions().back_translation;

  Notify(message, TASK_BEGIN);
  if (!Notify(message, TASK_SHOW_WINDOW)) return;
  // The request shows the source text and the languages it goes out with.
  SetRequestLanguages(record, language_);
  // The request is sent before the text is tested, so the window appears and receives the request
  // even when there is nothing to translate.
  if (!Notify(message, TASK_REQUEST, &record) || record.text.empty()) return;

  if (!multi) {
    SetRequestLanguages(record, language_);
    if (!TranslateRecord(record, 0)) {
      Notify(message, TASK_END);
      return;
    }
    if (!Notify(message, TASK_RESULT, &record)) return;
    if (back && !ReportBackTranslation(*this, backMessage, record)) return;
    Notify(message, TASK_END);
    return;
  }

  for (ServiceId id : order) {
    // Each service starts from the requested languages, not from whatever the call before it left
    // in the record.
    SetRequestLanguages(record, language_);
    if (!TranslateRecord(record, id)) continue;
    if (!Notify(message, TASK_RESULT, &record)) return;
    if (back && !ReportBackTranslation(*this, backMessage, record)) return;
  }
  Notify(message, TASK_END);
}

void TaskShowPopupWindow::Prepare(TranslationRecord& record) {
  switch (source_) {
    case kTextFromSelection:
      // A mouse-mode selection that gave no text is no reason to read
      // whatever happens to lie under the pointer.
      if (!CaptureSelection(record.text, true) && trigger_ != kPopupMouseSelection)
        GetAccessibleTextAtCursor(record.text);
      // Text from under the pointer arrives untrimmed, so blanks alone become an empty text and
      // Execute shows no popup.
      TrimText(record.text);
      break;
    case kTextFromClipboard:
      record.text = ReadClipboardText();
      break;
    default:
      break;
  }
}

void TaskShowPopupWindow::Execute(TranslationRecord& record) {
  // Tested before any message goes out, so unlike the main window the popup stays away when there
  // is no text.
  if (record.text.empty()) return;
  const ServiceIdList order = TranslationOrder();
  const bool multi = order.size() >= 2;
  const UINT message = multi ? WM_TASK_POPUP_MULTI : WM_TASK_POPUP_SINGLE;

  Notify(message, TASK_BEGIN);
  if (!Notify(message, TASK_SHOW_WINDOW)) return;

  // The popup is placed and shown with the first result; a service that
  // gave none must not leave it hidden for the rest.
  bool shown = false;
  // The first call sends TASK_REQUEST and then TASK_RESULT, later calls only TASK_RESULT. If the
  // first of three services is missing, the second sends both and the third just its result. False
  // means that the window said stop.
  auto report = [&]() {
    if (!shown) {
      shown = true;
      if (!Notify(message, TASK_REQUEST, &record)) return false;
    }
    return Notify(message, TASK_RESULT, &record);
  };
  if (!multi) {
    SetRequestLanguages(record);
    if (TranslateRecord(record, 0) && !report()) return;
  } else {
    for (ServiceId id : order) {
      SetRequestLanguages(record);
      if (TranslateRecord(record, id) && !report()) return;
    }
  }
  Notify(message, TASK_END);
  // Speaks the source text, not the translation, and only after a run that the window did not
  // stop.
  if (readAloud_) SpeakText(record.text, record.source, 0);
}

TaskTranslateInMainWindow::TaskTranslateInMainWindow(HWND target, std::wstring text,
                                                     LanguageId source, LanguageId language,
                                                     bool flag, bool backTranslation)
    : Task(target),
      text_(std::move(text)),
      source_(source),
      target_(language),
      flag_(flag),
      backTranslation_(backTranslation) {
  // Trimming here lets Execute recognise a text of blanks with a plain test for empty.
  TrimText(text_);
}

void TaskTranslateInMainWindow::Execute(TranslationRecord& record) {
  if (text_.empty()) return;
  record.text = text_;
  const ServiceIdList order = TranslationOrder();
  // Exactly one service counts as single. An empty order takes the multi path, where the loop has
  // nothing to do and only TASK_BEGIN and TASK_END are sent.
  const bool single = order.size() == 1;
  const UINT message = single ? WM_TASK_TRANSLATE_SINGLE : WM_TASK_TRANSLATE_MULTI;
  const UINT backMessage = single ? WM_TASK_BACK_SINGLE : WM_TASK_BACK_MULTI;

  Notify(message, TASK_BEGIN);
  if (single) {
    record.source = source_;
    record.target = target_;
    // Without a service there is no result, and an old one must not be
    // shown as if it were this text's.
    if (TranslateRecord(record, 0)) {
      if (!Notify(message, TASK_RESULT, &record)) return;
      if (backTranslation_ && !ReportBackTranslation(*this, backMessage, record)) return;
    }
    Notify(message, TASK_END);
    return;
  }

  bool requested = false;
  for (ServiceId id : order) {
    // TranslateRecord works on the record itself, so the text is put back too and every service
    // gets the same input.
    record.text = text_;
    record.source = source_;
    record.target = target_;
    if (!TranslateRecord(record, id)) continue;
    if (!requested) {
      requested = true;
      // Sent once, after the first service that gave a result, so the record already holds that
      // result when the request arrives.
      if (!Notify(message, TASK_REQUEST, &record)) return;
    }
    if (!Notify(message, TASK_RESULT, &record)) return;
    if (backTranslation_ && !ReportBackTranslation(*this, backMessage, record)) return;
  }
  Notify(message, TASK_END);
}

void TaskAutoBackTranslation::Execute(TranslationRecord& record) {
  // The edit goes into a copy, so the worker's record keeps the service's own translation. The
  // other fields, such as the languages, come from the last translation left in that record.
  TranslationRecord edited = record;
  edited.translation = text_;
  TrimText(edited.translation);
  TranslationRecord back;
  MakeBackTranslationRecord(edited, back);
  TranslateRecord(back, 0);
  // The address is that of a local record, so the window must not keep it after Send returns.
  Send(WM_AUTO_BACK_TRANSLATION, reinterpret_cast<WPARAM>(&back));
}

}  // namespace windows::tasks
