// One request to one service and its result, as it passes between the
// tasks, the service scripts, the result windows and the history.
#pragma once

#include <string>

#include "foundation/languages/language_table.h"

class TranslationRecord {
 public:
  void Clear();
  // A failed request keeps its message where the translation would be.
  void SetError(const std::wstring& message);
  bool IsError() const;

  int serviceId = 0;
  std::wstring text;
  // Auto-Detect when the language of the text is unknown.
  LanguageId source = kLanguageUnknown;
  std::wstring translation;
  LanguageId target = kLanguageUnknown;
  // Extra text from the service's responses, or the error marker.
  std::wstring data;
};

// The record that translates a result back into the language it came from.
void MakeBackTranslationRecord(const TranslationRecord& record, TranslationRecord& out);
