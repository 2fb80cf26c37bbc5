/*
 * Marks a record as failed through its data field, and builds the reversed request for a back
 * translation.
 */
#include "services/script/translation_record.h"

namespace {

constexpr wchar_t kErrorMarker[] = L"<Error>";

}  // namespace

void TranslationRecord::Clear() {
  serviceId = 0;
  source = 0;
  target = 0;
  text.clear();
  translation.clear();
  data.clear();
}

void TranslationRecord::SetError(const std::wstring& message) {
  translation = message;
  data = kErrorMarker;
}

bool TranslationRecord::IsError() const { return data == kErrorMarker; }

// Needs two distinct records: with one object, source would be overwritten before target could
// take it.
void MakeBackTranslationRecord(const TranslationRecord& record, TranslationRecord& out) {
  out.serviceId = record.serviceId;
  out.text = record.translation;
  out.source = record.target;
  out.target = record.source;
  out.translation.clear();
  out.data.clear();
}
