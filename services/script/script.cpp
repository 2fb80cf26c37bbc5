/*
 * Runs a translation service's script and carries out the web requests it phrases. Load has to
 * come first: it starts the engine and asks the script for its language codes, which the later
 * support checks read. Translate settles the languages, and both it and LookUp then go through
 * RunServiceRequests, a loop of SendServiceRequest and ApplyServiceResponse that fills the
 * caller's record. Those two share responseHandler_, so they have to alternate in that order.
 * Detection and speech each phrase a request of their own, and detection may move on to a second
 * Script loaded with the default service.
 */
#include "services/script/script.h"

#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "platform/com/variant.h"
#include "services/net/http_helpers.h"
#include "services/script/common_script.h"
#include "services/script/services_factory.h"
#include "services/script/tokens.h"

namespace services {

namespace {

// Language detection ends at this service instead of falling back to another one.
constexpr ServiceId kDefaultServiceId = 1;

// A request's kind, as the scripts see it, is the capability it uses.
constexpr int kKindTranslate = kCapabilityTranslate;
constexpr int kKindDetect = kCapabilityDetect;
constexpr int kKindListen = kCapabilityListen;
constexpr int kKindDictionary = kCapabilityDictionary;

// Values of ServiceRequest::method; any other number ends in kServiceBadArgument.
constexpr int kMethodNone = 0;
constexpr int kMethodGet = 1;
constexpr int kMethodPost = 2;

// Pooled connection, response cache in use.
constexpr unsigned kRequestFlags = kHttpUsePool;

bool ProgramNetworkCheck() { return IsNetworkAlive(); }
const ServiceInfo* ProgramDefaultService() { return GetServicesFactory().GetDefaultService(); }

// Neither pointer is ever null, since the setters put the program's own function back for nullptr;
// they are called without a check.
NetworkCheck g_networkCheck = &ProgramNetworkCheck;
DefaultServiceLookup g_defaultService = &ProgramDefaultService;

}  // namespace

void SetNetworkCheck(NetworkCheck check) { g_networkCheck = check ? check : &ProgramNetworkCheck; }

void SetDefaultServiceLookup(DefaultServiceLookup lookup) {
  g_defaultService = lookup ? lookup : &ProgramDefaultService;
}

// The named item is a raw pointer to this object's own utils_. A member-wise copy would point into
// another Script, which the deleted copy operations rule out.
Script::Script() : languageCodes_(17), namedItems_(17) { namedItems_[L"Utils"] = &utils_; }

// Closed here, while utils_ and namedItems_ still exist; by the time the base destructor runs, the
// members of this class are gone.
Script::~Script() { Close(); }

// The old language codes and the auto-detect flag are dropped before anything is checked, so after
// a failed load no language counts as supported.
int Script::Load(const ServiceInfo* service, bool publishOptions) {
  service_ = service;
  usesAutoDetectCode_ = false;
  languageCodes_.clear();
  if (!service || service->GetKind() != ServiceInfo::kScriptService) return kServiceBadArgument;
  if (!base::ActiveScript::Load(GetCommonScriptText() + service->GetSource(), namedItems_))
    return kServiceScriptFailed;

  bool autoDetect = false;
  // A failed call counts as no: the flag becomes true only if the call succeeds and the script
  // answers true.
  usesAutoDetectCode_ = CallBool(L"usesAutoDetectCode", autoDetect) && autoDetect;

  // The script is asked once per language and the answers are kept, so SupportsLanguage and
  // GetLanguageCode need no engine call. The code -1 marks a language the service lacks, and it
  // gets no entry.
  for (LanguageId id = kFirstLanguage; id <= kLastLanguage; ++id) {
    base::ScriptArguments arguments;
    arguments.Int(id);
    std::wstring code;
    CallString(L"codeFromLanguage", arguments.get(), arguments.count(), code);
    if (code != L"-1") languageCodes_[id] = std::move(code);
  }

  if (publishOptions) PublishOptions();
  return kServiceOk;
}

// Calls the script's addOption once per value, which needs the engine loaded and service_ set. The
// outcome of each call is dropped, so a failing addOption does not fail the load. Ids 1 and 10
// receive the same token; a service not listed in the switch gets just the first two options.
void Script::PublishOptions() {
  auto addOption = [this](const wchar_t* name, const std::wstring& value) {
    base::ScriptArguments arguments;
    arguments.Text(name).Text(value);
    platform::Variant ignored;
    Call(L"addOption", arguments.get(), arguments.count(), ignored.put());
  };
  addOption(L"LanguageCode", GetUiLanguageCode());
  addOption(L"PreferredDomain", GetOptions().preferred_domain);
  switch (service_->GetId()) {
    case 1:
    case 10:
      addOption(L"GoogleTkk", GetGoogleToken(false));
      break;
    case 11:
      addOption(L"YandexAppId", GetYandexAppId());
      break;
    case 28:
      addOption(L"BaiduTokens", GetBaiduTokens());
      break;
  }
}

bool Script::SupportsLanguage(LanguageId language) const {
  return languageCodes_.find(language) != languageCodes_.end();
}

// Returns 0 with the code, or 1 with the string emptied when the language has no entry.
int Script::GetLanguageCode(LanguageId language, std::wstring& code) const {
  auto found = languageCodes_.find(language);
  if (found == languageCodes_.end()) {
    code.clear();
    return 1;
  }
  code = found->second;
  return 0;
}

// A failed call counts as no host, and SendRequest then skips the network check.
void Script::GetServiceHost(std::wstring& host, int capability, LanguageId source,
                            LanguageId target) {
  base::ScriptArguments arguments;
  arguments.Int(capability).Int(source).Int(target);
  if (!CallString(L"serviceHost", arguments.get(), arguments.count(), host)) host.clear();
}

// A failed call and an empty address look the same to the caller: both return 1.
int Script::GetServiceLink(const std::wstring& text, LanguageId source, LanguageId target,
                           bool isDictionary, std::wstring& address) {
  base::ScriptArguments arguments;
  arguments.Text(text).Int(source).Int(target).Bool(isDictionary);
  if (!CallString(L"serviceLink", arguments.get(), arguments.count(), address)) address.clear();
  return address.empty() ? 1 : 0;
}

// Both the script call and the reading of the returned object can fail, and either gives
// kServiceScriptFailed. Callers add the arguments in the order of the script function's
// parameters, as get() does the reversing.
int Script::CallRequest(const wchar_t* function, base::ScriptArguments& arguments,
                        ServiceRequest& request) {
  platform::ComPtr<IDispatch> object;
  if (!CallObject(function, arguments.get(), arguments.count(), object))
    return kServiceScriptFailed;
  if (!ReadServiceRequest(object.get(), request)) return kServiceScriptFailed;
  return kServiceOk;
}

int Script::SendRequest(const ServiceRequest& request, const std::wstring& host,
                        std::wstring& response) {
  // RunServiceRequests reuses one string for the whole chain. Without this, a request of method 0
  // would hand the previous answer to the response function again.
  response.clear();
  // Without a host there is nothing to reach, so the network does not matter.
  if (!host.empty() && !g_networkCheck()) return kServiceNoNetwork;
  switch (request.method) {
    case kMethodNone:
      return kServiceOk;
    case kMethodGet:
      return HttpGetText(request.uri, host, request.headers, response,
                         static_cast<unsigned>(request.codepage), kRequestFlags)
                 ? kServiceOk
                 : kServiceRequestFailed;
    case kMethodPost:
      return HttpPostText(request.uri, host, request.headers, request.data, response,
                          static_cast<unsigned>(request.codepage))
                 ? kServiceOk
                 : kServiceRequestFailed;
    default:
      return kServiceBadArgument;
  }
}

// An empty handler picks the default function for the kind; a named one replaces it, which is how
// the later requests of a chain are phrased. Kinds other than translate and dictionary are refused
// either way.
int Script::SendServiceRequest(int kind, const std::wstring& handler,
                               const TranslationRecord& record, std::wstring& response) {
  const wchar_t* function = handler.c_str();
  if (handler.empty()) {
    if (kind == kKindTranslate)
      function = L"serviceTranslateRequest";
    else if (kind == kKindDictionary)
      function = L"serviceDictionaryRequest";
    else
      return kServiceBadArgument;
  } else if (kind != kKindTranslate && kind != kKindDictionary) {
    return kServiceBadArgument;
  }
  base::ScriptArguments arguments;
  arguments.Text(record.text).Int(record.source).Int(record.target);
  ServiceRequest request;
  int result = CallRequest(function, arguments, request);
  if (result != kServiceOk) return result;
  std::wstring host;
  GetServiceHost(host, kind, record.source, record.target);
  // Kept for ApplyServiceResponse, which is not given the request. An empty name is stored too, so
  // the handler of an earlier request in the chain cannot linger.
  responseHandler_ = request.responseHandler;
  return SendRequest(request, host, response);
}

// Adds one answer to the record. Translation and data are appended, so a chain builds them up
// piece by piece, while the languages are overwritten and the next request is phrased with the new
// ones. The record is touched only after both the call and the read have succeeded.
int Script::ApplyServiceResponse(int kind, TranslationRecord& record, const std::wstring& response,
                                 std::wstring& nextHandler) {
  nextHandler.clear();
  const wchar_t* function = responseHandler_.c_str();
  if (responseHandler_.empty())
    function = kind == kKindTranslate ? L"serviceTranslateResponse" : L"serviceDictionaryResponse";
  base::ScriptArguments arguments;
  arguments.Text(record.text).Text(response).Int(record.source).Int(record.target);
  platform::ComPtr<IDispatch> object;
  ServiceResponse answer;
  if (!CallObject(function, arguments.get(), arguments.count(), object) ||
      !ReadServiceResponse(object.get(), answer))
    return kServiceScriptFailed;
  record.translation += answer.translation;
  record.data += answer.data;
  // An answer without a usable source language sets the source to auto-detect, whereas one without
  // a target leaves the record's target as it was.
  record.source = IsLanguage(answer.sourceLanguage) ? answer.sourceLanguage : kLanguageAutoDetect;
  if (IsLanguage(answer.translationLanguage)) record.target = answer.translationLanguage;
  nextHandler = std::move(answer.nextRequestHandler);
  return kServiceOk;
}

// The first exchange stands outside the loop because its failure is returned to the caller. It is
// also why sent starts at 1: with the limit of 32, the loop adds at most 31 requests. An empty
// translation ends as kServiceNoTranslation even if data was gathered.
int Script::RunServiceRequests(int kind, TranslationRecord& record) {
  std::wstring response;
  std::wstring next;
  int result = SendServiceRequest(kind, std::wstring(), record, response);
  if (result != kServiceOk) return result;
  result = ApplyServiceResponse(kind, record, response, next);
  if (result != kServiceOk) return result;
  // Later requests only add to what the first one brought; their failure
  // keeps what was gathered.
  for (int sent = 1; !next.empty() && sent < kMaxChainedRequests; ++sent) {
    std::wstring handler = std::move(next);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    next.clear();
    if (SendServiceRequest(kind, handler, record, response) != kServiceOk) break;
    if (ApplyServiceResponse(kind, record, response, next) != kServiceOk) break;
  }
  return record.translation.empty() ? kServiceNoTranslation : kServiceOk;
}

// The old result is cleared before the checks, so an early return cannot leave a stale translation
// behind. If source and target are the same language, the text is copied through without a
// request, even with alwaysDetect.
int Script::Translate(TranslationRecord* record, bool alwaysDetect) {
  if (!record) return kServiceBadArgument;
  record->serviceId = service_ ? static_cast<int>(service_->GetId()) : 0;
  record->translation.clear();
  record->data.clear();
  if (!service_ || !service_->HasCapability(kCapabilityTranslate)) return kServiceNoCapability;
  if (IsLanguage(record->source) && record->source == record->target) {
    record->translation = record->text;
    return kServiceOk;
  }
  int result = ResolveLanguages(*record, alwaysDetect);
  if (result != kServiceOk) return result;
  return RunServiceRequests(kKindTranslate, *record);
}

// Settles both languages of the record before the request is phrased. A given target is checked
// first, so that an unsupported one costs no detection request.
int Script::ResolveLanguages(TranslationRecord& record, bool alwaysDetect) {
  if (alwaysDetect && IsLanguage(record.source)) return OverrideWithDetection(record);
  if (IsLanguage(record.target) && !SupportsLanguage(record.target))
    return kServiceTargetNotSupported;
  if (!IsLanguage(record.source)) {
    // The service can be left to detect the source only when the target is known. Without a
    // target, the source is needed here to choose between the two preferred languages.
    if (usesAutoDetectCode_ && IsLanguage(record.target)) {
      record.source = kLanguageAutoDetect;
    } else {
      LanguageId detected = kLanguageUnknown;
      const int detection = DetectLanguage(record.text, detected);
      // A service that could not be reached is the cause the user must hear
      // of, not an undetectable text.
      if (detection == kServiceNoNetwork || detection == kServiceRequestFailed) return detection;
      if (detection != kServiceOk) return kServiceDetectionFailed;
      record.source = detected;
    }
  }
  if (!usesAutoDetectCode_ && !SupportsLanguage(record.source)) return kServiceSourceNotSupported;
  if (!IsLanguage(record.target)) {
    // With English first and German second, English text goes to German and text in any other
    // language goes to English.
    LanguageId first = GetOptions().language_first;
    record.target = first == record.source ? GetOptions().language_second : first;
  }
  return SupportsLanguage(record.target) ? kServiceOk : kServiceTargetNotSupported;
}

// Lets the detected language overrule the given source. For English to French with French text,
// the pair turns into French to English. The given source becomes the target whatever the old
// target was, so German text there gives German to English. If detection agrees with the source, a
// given target stays.
int Script::OverrideWithDetection(TranslationRecord& record) {
  LanguageId detected = kLanguageUnknown;
  int result = DetectLanguage(record.text, detected);
  if (result != kServiceOk) return result;
  // This choice lasts only if detection agrees with the given source; otherwise the swap below
  // replaces it.
  if (!IsLanguage(record.target)) {
    LanguageId first = GetOptions().language_first;
    record.target = detected == first ? GetOptions().language_second : first;
  }
  if (detected != record.source) {
    record.target = record.source;
    record.source = detected;
  }
  if (!SupportsLanguage(detected)) return kServiceSourceNotSupported;
  if (!SupportsLanguage(record.target)) return kServiceTargetNotSupported;
  return kServiceOk;
}

// Makes one detection exchange with this service alone. The caller's language is written only on
// success.
int Script::RequestDetection(const std::wstring& text, LanguageId& language) {
  base::ScriptArguments arguments;
  arguments.Text(text);
  ServiceRequest request;
  int result = CallRequest(L"serviceDetectLanguageRequest", arguments, request);
  if (result != kServiceOk) return result;
  std::wstring host;
  GetServiceHost(host, kKindDetect, 0, 0);
  std::wstring response;
  result = SendRequest(request, host, response);
  if (result != kServiceOk) return result;
  base::ScriptArguments responseArguments;
  responseArguments.Text(response);
  LanguageId detected = kLanguageUnknown;
  if (!CallInt(L"serviceDetectLanguageResponse", responseArguments.get(), responseArguments.count(),
               detected))
    return kServiceScriptFailed;
  if (!IsLanguage(detected)) return kServiceDetectionFailed;
  language = detected;
  return kServiceOk;
}

// Tries the service's own detection, then the default service's. The default service has nothing
// further to fall back on, which ends the recursion: it sets English and returns kServiceOk if it
// offers no detection, or the error of its own attempt if that failed.
int Script::DetectLanguage(const std::wstring& text, LanguageId& language) {
  int result = kServiceOk;
  if (service_ && service_->HasCapability(kCapabilityDetect)) {
    result = RequestDetection(text, language);
    if (result == kServiceOk) return kServiceOk;
  }
  const ServiceInfo* defaultService = g_defaultService();
  if (service_ && (service_->GetId() == kDefaultServiceId || service_ == defaultService)) {
    language = kLanguageEnglish;
    return result;
  }
  // From here on the caller sees the result of the fallback, not the error of the first service.
  // Without a default service, Load returns kServiceBadArgument.
  Script fallback;
  result = fallback.Load(defaultService, true);
  if (result != kServiceOk) return result;
  return fallback.DetectLanguage(text, language);
}

// Unlike Translate, this detects and fills in nothing: both languages need a code, and
// kServiceTargetNotSupported stands for either one missing.
int Script::LookUp(TranslationRecord* record) {
  if (!record) return kServiceBadArgument;
  record->serviceId = service_ ? static_cast<int>(service_->GetId()) : 0;
  record->translation.clear();
  record->data.clear();
  if (!service_ || !service_->HasCapability(kCapabilityDictionary)) return kServiceNoCapability;
  if (!SupportsLanguage(record->source) || !SupportsLanguage(record->target))
    return kServiceTargetNotSupported;
  return RunServiceRequests(kKindDictionary, *record);
}

// The language is passed by value, so a detected one is used for the fetch but not reported back.
int Script::Listen(const std::wstring& text, LanguageId language, bool slow, ByteArray& bytes) {
  bytes.clear();
  if (!service_ || !service_->HasCapability(kCapabilityListen)) return kServiceNoCapability;
  if (!IsLanguage(language)) {
    int result = DetectLanguage(text, language);
    if (result != kServiceOk) return result;
  }
  if (!SupportsLanguage(language)) return kServiceCannotSpeak;
  return FetchListenAudio(text, language, slow, bytes);
}

// Checks neither the capability nor the language; Listen does so before calling. The steps mirror
// SendRequest, but the answer is kept as raw bytes, so the codepage plays no part. Method 0 gives
// kServiceOk with no bytes.
int Script::FetchListenAudio(const std::wstring& text, LanguageId language, bool slow,
                             ByteArray& bytes) {
  bytes.clear();
  base::ScriptArguments arguments;
  arguments.Text(text).Int(language).Bool(slow);
  ServiceRequest request;
  int result = CallRequest(L"serviceListenRequest", arguments, request);
  if (result != kServiceOk) return result;
  std::wstring host;
  GetServiceHost(host, kKindListen, language, 0);
  if (!host.empty() && !g_networkCheck()) return kServiceNoNetwork;
  switch (request.method) {
    case kMethodNone:
      return kServiceOk;
    case kMethodGet:
      return HttpRequestCached(request.uri, host, request.headers, bytes, kRequestFlags)
                 ? kServiceOk
                 : kServiceRequestFailed;
    case kMethodPost:
      return HttpPostBytes(request.uri, host, request.headers, request.data, bytes)
                 ? kServiceOk
                 : kServiceRequestFailed;
    default:
      return kServiceBadArgument;
  }
}

}  // namespace services
