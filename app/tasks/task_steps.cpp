/*
 * Gets text for the worker's tasks and runs one translation at a time on a record. Capturing the
 * selection, reading under the pointer, speaking and pasting go through four function pointers,
 * which start out as the program's own functions and can be swapped by tests. The capture steps
 * empty their output first and return whether text is left, so the result and the string agree.
 * TranslateRecord works on the record in place, so the caller sets the text and languages before
 * the call.
 */
#include "app/tasks/task_steps.h"

#include <windows.h>
#include <oleacc.h>

#include <cwctype>

#include "app/capture/clipboard.h"
#include "app/capture/text_capture.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "resources/resource.h"
#include "services/providers/text_player.h"
#include "services/script/request_text.h"
#include "services/script/script.h"
#include "services/script/services_factory.h"

namespace windows::tasks {

namespace {

bool ProgramAccessibleText(std::wstring& text) {
  POINT point = {};
  if (!::GetCursorPos(&point)) return false;
  platform::ComPtr<IAccessible> object;
  platform::Variant child;
  // The call may return a parent object together with a child id, so the state, name and value
  // queries below pass the child along. Without it they would describe the parent instead of the
  // item under the pointer.
  if (FAILED(::AccessibleObjectFromPoint(point, object.put(), child.put())) || !object)
    return false;
  // A password field must never be read out and sent to a web service.
  platform::Variant state;
  if (SUCCEEDED(object->get_accState(*child.get(), state.put())) && state.get()->vt == VT_I4 &&
      (state.get()->lVal & STATE_SYSTEM_PROTECTED))
    return false;
  platform::Bstr name;
  if (SUCCEEDED(object->get_accName(*child.get(), name.put()))) text = name.str();
  if (text.empty()) {
    platform::Bstr value;
    if (SUCCEEDED(object->get_accValue(*child.get(), value.put()))) text = value.str();
  }
  return !text.empty();
}

bool ProgramSpeaker(const std::wstring& text, LanguageId language, ServiceId service) {
  return GetTextPlayer().Speak(text, language, service);
}

SelectionCapture g_selectionCapture = &CaptureSelectedText;
Speaker g_speaker = &ProgramSpeaker;
SelectionReplacer g_replacer = &ReplaceSelectionText;
AccessibleTextSource g_accessibleText = &ProgramAccessibleText;

struct ErrorText {
  int code;
  unsigned string;
};

// Code 2 (a bad argument) has no text of its own and falls to the last row.
constexpr ErrorText kErrorTexts[] = {
    {3, IDS_ERROR_NO_CONNECTION},
    {4, IDS_ERROR_NO_NETWORK},
    {5, IDS_ERROR_TIMEOUT},
    {6, IDS_ERROR_NO_DATA},
    {7, IDS_ERROR_NOTHING_TO_TRANSLATE},
    {8, IDS_ERROR_NO_CAPABILITY},
    {9, IDS_ERROR_CANNOT_PLAY},
    {10, IDS_ERROR_CANNOT_SPEAK},
    {11, IDS_ERROR_SCRIPT},
    {12, IDS_ERROR_DETECTION},
    {13, IDS_ERROR_SOURCE_LANGUAGE},
    {14, IDS_ERROR_TARGET_LANGUAGE},
    {15, IDS_ERROR_SERVICE_INIT},
};

}  // namespace

void SetSelectionCaptureForTesting(SelectionCapture capture) {
  g_selectionCapture = capture ? capture : &CaptureSelectedText;
}

void SetAccessibleTextSourceForTesting(AccessibleTextSource source) {
  g_accessibleText = source ? source : &ProgramAccessibleText;
}

void SetSpeakerForTesting(Speaker speaker) { g_speaker = speaker ? speaker : &ProgramSpeaker; }

void SetSelectionReplacerForTesting(SelectionReplacer replacer) {
  g_replacer = replacer ? replacer : &ReplaceSelectionText;
}

bool ReplaceSelection(const std::wstring& text) { return g_replacer(text); }

bool SpeakText(const std::wstring& text, LanguageId language, ServiceId service) {
  return g_speaker(text, language, service);
}

std::wstring GetServiceErrorText(int code) {
  // Code 5 stops at the timeout row; a code without a row, such as 2 or 16, runs through the table
  // and gets the unknown-error text.
  for (const ErrorText& row : kErrorTexts)
    if (row.code == code) return GetLocalizedString(row.string);
  return GetLocalizedString(IDS_ERROR_UNKNOWN);
}

bool GetAccessibleTextAtCursor(std::wstring& text) {
  text.clear();
  if (!GetOptions().enable_gui_translation) return false;
  // A source that fails may have written something already; clearing it keeps the text in step
  // with the returned false.
  if (!g_accessibleText(text)) text.clear();
  return !text.empty();
}

bool TranslateRecord(TranslationRecord& record, ServiceId service) {
  if (record.text.empty()) return false;
  ServicesFactory& services = GetServicesFactory();
  const ServiceInfo* info =
      service == 0 ? services.GetActiveTranslationService() : services.FindService(service);
  if (!info || !info->HasCapability(kCapabilityTranslate)) return false;

  services::Script script;
  int result = script.Load(info, true);
  if (result != services::kServiceOk) {
    // Translate is not reached on this path, so the service id is stored here. The record is
    // reused between services and tasks and could otherwise still carry an earlier id beside this
    // error.
    record.serviceId = static_cast<int>(info->GetId());
    record.SetError(GetServiceErrorText(result));
    return true;
  }
  // Done only after the script has loaded, so a record that ends with a load error keeps its text
  // as captured.
  if (GetOptions().remove_line_breaks) RemoveLineBreaks(record);
  result = script.Translate(&record, GetOptions().always_detect_language);
  if (result != services::kServiceOk) record.SetError(GetServiceErrorText(result));
  return true;
}

// The end is found first and then bounds the search for the beginning. For two blanks, "ab" and
// one blank, end stops at 4 and begin at 2, which leaves two characters. A text of blanks alone
// brings end to 0 and comes out empty.
void TrimText(std::wstring& text) {
  size_t end = text.size();
  while (end > 0 && std::iswspace(text[end - 1])) --end;
  size_t begin = 0;
  while (begin < end && std::iswspace(text[begin])) ++begin;
  text = text.substr(begin, end - begin);
}

bool CaptureSelection(std::wstring& text, bool trim) {
  text.clear();
  if (!g_selectionCapture(text, trim)) text.clear();
  return !text.empty();
}

bool CaptureSelectionOrAccessibleText(std::wstring& text) {
  if (CaptureSelection(text, true)) return true;
  if (!GetAccessibleTextAtCursor(text)) return false;
  // Only the selection capture was asked to trim, so this text is trimmed here. A name made of
  // blanks therefore counts as no text.
  TrimText(text);
  return !text.empty();
}

std::wstring ReadClipboardText() {
  std::wstring text;
  if (!GetClipboardText(text, 0)) text.clear();
  return text;
}

void SetRequestLanguages(TranslationRecord& record, LanguageId source) {
  record.source = source != 0 ? source : GetOptions().language_from;
  record.target = GetOptions().language_to;
}

}  // namespace windows::tasks
