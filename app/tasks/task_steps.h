// The steps that every task shares: one translation through one service, the
// message for a service's result code, and where a task's text comes from.
#pragma once

#include <string>

#include "foundation/languages/language_table.h"
#include "foundation/service_registry/service_info.h"
#include "services/script/translation_record.h"

namespace windows::tasks {

// Where a task takes its text from.
enum TextSource : int {
  kTextFromRecord = 0,     // what the previous task left in the worker's record
  kTextGiven = 1,          // the task's own text, trimmed
  kTextFromSelection = 2,  // the selection, else the text under the pointer
  kTextFromClipboard = 3,
};

// One translation of the record's text. Service 0 is the first active
// translation service. False only for an empty text or a service that is
// missing or cannot translate; a failed request is a result whose record
// carries the error text.
bool TranslateRecord(TranslationRecord& record, ServiceId service);

// The user's message for a service result code, in the interface language.
std::wstring GetServiceErrorText(int code);

// The name (or, without one, the value) of the accessible object under the
// mouse pointer, when "EnableGuiTranslation" allows it. Protected objects
// such as password fields give nothing.
bool GetAccessibleTextAtCursor(std::wstring& text);

// The selection of the program in front, trimmed; true when it gave text.
bool CaptureSelection(std::wstring& text, bool trim);
// The selection, trimmed, else the text under the pointer.
bool CaptureSelectionOrAccessibleText(std::wstring& text);
// The clipboard's text without a length limit; empty when it holds none.
std::wstring ReadClipboardText();

void TrimText(std::wstring& text);

// The record's languages for a new request: the source given (0 takes
// "LanguageFrom") and "LanguageTo".
void SetRequestLanguages(TranslationRecord& record, LanguageId source = 0);

// Pastes the text over the selection of the program in front.
bool ReplaceSelection(const std::wstring& text);

// Hands a text to the text-to-speech player.
bool SpeakText(const std::wstring& text, LanguageId language, ServiceId service);

// Tests stand in for the selection, the accessible object and the player;
// nullptr restores the program's own.
using SelectionCapture = bool (*)(std::wstring& text, bool trim);
using AccessibleTextSource = bool (*)(std::wstring& text);
using Speaker = bool (*)(const std::wstring& text, LanguageId language, ServiceId service);
void SetSelectionCaptureForTesting(SelectionCapture capture);
void SetAccessibleTextSourceForTesting(AccessibleTextSource source);
using SelectionReplacer = bool (*)(const std::wstring& text);
void SetSpeakerForTesting(Speaker speaker);
void SetSelectionReplacerForTesting(SelectionReplacer replacer);

}  // namespace windows::tasks
