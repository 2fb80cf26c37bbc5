/*
 * Looks one text up in several dictionaries in turn and reports each outcome to the target window
 * as it arrives. Prepare fills the record with the text and languages; Execute settles automatic
 * languages, then walks the services in the user's order and sends each to LookUpOnline or
 * LookUpOffline. Both work on a copy of the record, so one dictionary's changes never reach the
 * next. A false answer from Notify stops the task at that point.
 */
#include "app/tasks/dictionary_task.h"

#include "foundation/paths/program_paths.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "services/dictionary/xdxf_dictionary.h"
#include "services/script/request_text.h"
#include "services/script/script.h"
#include "services/script/services_factory.h"

namespace windows::tasks {

namespace {

constexpr ServiceId kDefaultServiceId = 1;
constexpr size_t kMaxHits = 10;
// Near misses: articles whose headword is at most this much longer than the
// text, and no more than this many of them.
constexpr size_t kMaxExtraLength = 3;
constexpr size_t kMaxNearHits = 3;

// These codes mean that a dictionary had nothing to offer, which LookUpOnline passes over instead
// of showing an error.
bool IsNoDataResult(int code) {
  return code == services::kServiceRequestFailed || code == services::kServiceNoTranslation;
}

// Shorter and shorter beginnings of the text, for a word that was typed with
// an ending the dictionary does not list.
bool FindNearHits(dictionary::XdxfDictionary& dictionary, const std::wstring& text,
                  dictionary::DictionaryResults& hits) {
  const size_t length = text.size();
  // Short texts lose at most half their length: 7 characters allow 3 cuts, 5 allow 2 and a single
  // one allows none.
  const size_t cuts = length >= 6 ? 3 : length / 2;
  // Cut 0 tries the whole text first, this time without the exact flag. For "walked" the
  // beginnings are "walked", "walke", "walk" and "wal".
  for (size_t cut = 0; cut <= cuts && cut < length; ++cut) {
    dictionary::DictionaryResults found;
    dictionary.Lookup(text.substr(0, length - cut), kMaxHits, false, found);
    hits.clear();
    for (auto& hit : found) {
      if (hit.headword.size() >= length + kMaxExtraLength) continue;
      hits.push_back(std::move(hit));
      if (hits.size() == kMaxNearHits) break;
    }
    // Stops at the first cut that leaves a hit, so the longest matching beginning wins.
    if (!hits.empty()) return true;
  }
  return false;
}

}  // namespace

// An unknown source leaves the text empty, which Execute treats as nothing to look up.
void TaskDictionary::Prepare(TranslationRecord& record) {
  std::wstring text;
  switch (source_) {
    case kTextGiven:
      text = text_;
      break;
    case kTextFromSelection:
      CaptureSelectionOrAccessibleText(text);
      break;
    case kTextFromClipboard:
      text = ReadClipboardText();
      break;
    default:
      break;
  }
  TrimText(text);
  // Trimmed before the cut, so that surrounding blanks don't use up the allowed length.
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
  record.text = std::move(text);
  record.source = sourceLanguage_;
  record.target = targetLanguage_;
}

void TaskDictionary::Execute(TranslationRecord& record) {
  const UINT message = WM_TASK_DICTIONARY;
  Notify(message, TASK_BEGIN, &record);
  // The window is notified before the text is tested, so an empty text still sends the show step
  // but starts no look-up.
  if (!Notify(message, TASK_SHOW_WINDOW, &record) || record.text.empty()) return;

  ServicesFactory& services = GetServicesFactory();
  if (record.source == kLanguageAutoDetect) {
    // The default service settles on English when it cannot tell, so a
    // failed detection still leaves a language to look up from.
    services::Script script;
    if (script.Load(services.FindService(kDefaultServiceId), true) == services::kServiceOk)
      script.DetectLanguage(record.text, record.source);
  }
  // Comes after the detection, which works on the source language alone, and before TASK_REQUEST,
  // so the window receives the languages really used.
  if (record.target == kLanguageAutoDetect) record.target = GetOptions().language_dictionary;
  if (!Notify(message, TASK_REQUEST, &record)) return;

  ServiceIdList order;
  GetOptions().GetServicesOrder(order, kDictionaryServices);
  for (ServiceId id : order) {
    const ServiceInfo* service = services.FindService(id);
    if (!service || GetOptions().IsServiceDisabled(id, kDictionaryServices)) continue;
    const bool goOn = service->GetKind() == ServiceInfo::kOfflineDictionary
                          ? LookUpOffline(*service, record)
                          : LookUpOnline(*service, record);
    // The look-ups return false just when Notify did; a dictionary without a result returns true
    // and the loop goes on.
    if (!goOn) return;
  }
  Notify(message, TASK_END);
}

bool TaskDictionary::LookUpOnline(const ServiceInfo& service, const TranslationRecord& record) {
  TranslationRecord result = record;
  result.serviceId = static_cast<int>(service.GetId());
  result.translation.clear();
  result.data.clear();

  services::Script script;
  int code = script.Load(&service, true);
  if (code == services::kServiceOk) {
    code = script.LookUp(&result);
    if (code != services::kServiceOk && service.GetId() == kTranslatingDictionaryId &&
        result.source != result.target) {
      // That dictionary only knows words of the target language: look up
      // the translation of the text instead.
      TranslationRecord translated = result;
      // When the translation fails, code keeps the first look-up's failure and is handled below
      // like any other.
      if (TranslateRecord(translated, kDefaultServiceId) && !translated.IsError()) {
        std::wstring word = translated.translation;
        TrimResultForShortText(word, translated.text, false);
        result.text = word;
        // The word is now in the target language, so the second look-up has to run from that
        // language.
        result.source = result.target;
        code = script.LookUp(&result);
      }
    }
    // Applies to look-up codes alone: a script that could not be loaded skips this test and is
    // reported as an error.
    if (IsNoDataResult(code)) return true;
  }
  if (code != services::kServiceOk) result.SetError(GetServiceErrorText(code));
  return Notify(WM_TASK_DICTIONARY, TASK_RESULT, &result);
}

bool TaskDictionary::LookUpOffline(const ServiceInfo& service, const TranslationRecord& record) {
  TranslationRecord result = record;
  result.serviceId = static_cast<int>(service.GetId());
  result.translation.clear();
  result.data.clear();

  dictionary::XdxfDictionary dictionary;
  std::wstring index;
  // A missing index path or a dictionary that does not open is shown as an error result, unlike a
  // word that is simply not found.
  if (!DictionaryIndexPath(service.GetId(), kDictionaryIndexFile, index) ||
      !dictionary.Open(service.GetSource(), index)) {
    result.SetError(GetServiceErrorText(services::kServiceBadArgument));
    return Notify(WM_TASK_DICTIONARY, TASK_RESULT, &result);
  }

  dictionary::DictionaryResults hits;
  // Near hits are tried just when the exact look-up fails and the settings don't demand exact
  // matches. Whether they found something shows in hits, which is tested next.
  if (!dictionary.Lookup(record.text, kMaxHits, true, hits) &&
      !GetOptions().dictionary_exact_search)
    FindNearHits(dictionary, record.text, hits);
  if (hits.empty()) return true;

  std::wstring stylesheet;
  GetXdxfStylesheetPath(stylesheet);
  result.translation = dictionary::XdxfDictionary::RenderArticles(hits, stylesheet);
  return Notify(WM_TASK_DICTIONARY, TASK_RESULT, &result);
}

}  // namespace windows::tasks
