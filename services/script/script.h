// One service script at work: "Common.js" and the service's "Service.js" in
// one engine, with the utility object and the options published to it. The
// program sends the requests the script phrases and hands the answers back.
#pragma once

#include <string>
#include <unordered_map>

#include "foundation/languages/language_table.h"
#include "foundation/service_registry/service_info.h"
#include "foundation/text/byte_array.h"
#include "services/script/active_script.h"
#include "services/script/script_arguments.h"
#include "services/script/service_objects.h"
#include "services/script/service_result.h"
#include "services/script/translation_record.h"
#include "services/script/utils_dispatch.h"

namespace services {

// Hooks for tests: the network check made before a request that has a host,
// and the service that detects languages for services that cannot. Passing
// nullptr restores the program's own.
using NetworkCheck = bool (*)();
using DefaultServiceLookup = const ServiceInfo* (*)();
void SetNetworkCheck(NetworkCheck check);
void SetDefaultServiceLookup(DefaultServiceLookup lookup);

// Longest chain of requests one translation or look-up may make; a script
// that keeps naming a next request is cut off here.
constexpr int kMaxChainedRequests = 32;

class Script : public base::ActiveScript {
 public:
  Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  ~Script() override;

  // Result codes as in service_result.h.
  int Load(const ServiceInfo* service, bool publishOptions);
  int Translate(TranslationRecord* record, bool alwaysDetect);
  int DetectLanguage(const std::wstring& text, LanguageId& language);
  int LookUp(TranslationRecord* record);
  int Listen(const std::wstring& text, LanguageId language, bool slow, ByteArray& bytes);
  // The fetch of Listen alone, for a caller that has settled the language.
  int FetchListenAudio(const std::wstring& text, LanguageId language, bool slow, ByteArray& bytes);
  int GetServiceLink(const std::wstring& text, LanguageId source, LanguageId target,
                     bool isDictionary, std::wstring& address);
  void GetServiceHost(std::wstring& host, int capability, LanguageId source, LanguageId target);

  bool SupportsLanguage(LanguageId language) const;
  int GetLanguageCode(LanguageId language, std::wstring& code) const;
  bool usesAutoDetectCode() const { return usesAutoDetectCode_; }
  const ServiceInfo* service() const { return service_; }

 private:
  int CallRequest(const wchar_t* function, base::ScriptArguments& arguments,
                  ServiceRequest& request);
  int SendRequest(const ServiceRequest& request, const std::wstring& host, std::wstring& response);
  int SendServiceRequest(int kind, const std::wstring& handler, const TranslationRecord& record,
                         std::wstring& response);
  int ApplyServiceResponse(int kind, TranslationRecord& record, const std::wstring& response,
                           std::wstring& nextHandler);
  int RunServiceRequests(int kind, TranslationRecord& record);
  int ResolveLanguages(TranslationRecord& record, bool alwaysDetect);
  int OverrideWithDetection(TranslationRecord& record);
  int RequestDetection(const std::wstring& text, LanguageId& language);
  void PublishOptions();

  const ServiceInfo* service_ = nullptr;
  bool usesAutoDetectCode_ = false;
  std::unordered_map<LanguageId, std::wstring> languageCodes_;
  UtilsDispatch utils_;
  base::NamedItems namedItems_;
  // The response function named by the request just sent.
  std::wstring responseHandler_;
};

}  // namespace services
