// Prints the median cost of loading a service script of realistic size (it
// answers 72 language-code calls at load) and of one translation exchange
// against a loopback server. Every translation task loads a fresh script, so
// the load is paid on every hot key.
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <string>

#include "bench/bench_timing.h"
#include "services/script/common_script.h"
#include "services/script/script.h"
#include "tests/support/loopback_server.h"

namespace {

// Builds a common script and a service script as JavaScript text, starts a loopback server, and in
// 50 rounds times loading a fresh Script and then one translation through it. The route, the
// common text and the service must be in place before the first load. The first failure prints a
// message and ends the program with 1; the medians appear only when every round succeeded.
const wchar_t* const kCodes[] = {
    L"af", L"az", L"sq", L"ar", L"hy", L"eu", L"be", L"bg", L"ca", L"zh-CN", L"zh-TW", L"hr",
    L"cs", L"da", L"nl", L"en", L"et", L"fi", L"tl", L"fr", L"gl", L"de",    L"el",    L"ht",
    L"iw", L"hi", L"hu", L"is", L"id", L"it", L"ga", L"ja", L"ka", L"ko",    L"lv",    L"lt",
    L"mk", L"ms", L"mt", L"no", L"fa", L"pl", L"pt", L"ro", L"ru", L"sr",    L"sk",    L"sl",
    L"es", L"sw", L"sv", L"th", L"tr", L"uk", L"ur", L"vi", L"cy", L"yi",    L"eo",    L"hmn",
    L"la", L"lo", L"kk", L"uz", L"si", L"tg", L"te", L"km", L"mn", L"kn",    L"ta",    L"mr"};

// Helpers the service script calls. The host is pasted into a JavaScript string literal as it is,
// so it must be text that needs no escaping.
std::wstring CommonScript(const std::wstring& host) {
  std::wstring text = L"var HOST = \"" + host + L"\";\nvar options = {};\n";
  // The "|| ''" parts turn arguments left out into empty strings, so serviceDictionaryRequest can
  // pass just a method and an address. Code page 65001 is UTF-8.
  text +=
      L"function addOption(name, value) { options[name] = value; }\n"
      L"function makeRequest(method, uri, data, headers, handler) {\n"
      L"  return {method: method, uri: uri, data: data || '', headers: headers || '',\n"
      L"          codepage: 65001, responseHandler: handler || ''};\n}\n"
      L"function makeResponse(translation, source, target, data, next) {\n"
      L"  return {translation: translation, sourceLanguage: source, translationLanguage: target,\n"
      L"          data: data || '', nextRequestHandler: next || ''};\n}\n"
      L"function trim(s) { return s.replace(/^\\s+|\\s+$/g, ''); }\n"
      L"function escapeText(s) { return encodeURIComponent(s).replace(/%20/g, '+'); }\n";
  return text;
}

std::wstring ServiceScript() {
  // A language's number is its position in CODES. The two entries put in front shift the table by
  // two: "af" becomes 2, "en" 17 and "de" 23.
  std::wstring text = L"var CODES = [\"\", \"auto\"";
  for (const wchar_t* code : kCodes) text += std::wstring(L", \"") + code + L"\"";
  text += L"];\n";
  // codeFromLanguage answers '-1' for number 0, whose code is empty, and for numbers past the end.
  // languageFromCode starts at 2 to pass over the two special entries and gives 0 for an unknown
  // code. The translate response splits at '|', trims the parts and joins them without a space, so
  // " Hello | world " becomes "Helloworld"; it reports German as the source whatever was asked.
  text +=
      L"function serviceHeader() { return {id: 7, name: 'Bench', info: 'Bench', capabilities: 11}; "
      L"}\n"
      L"function usesAutoDetectCode() { return true; }\n"
      L"function codeFromLanguage(id) { var c = CODES[id]; return c ? c : '-1'; }\n"
      L"function languageFromCode(code) {\n"
      L"  for (var i = 2; i < CODES.length; ++i) if (CODES[i] == code) return i;\n"
      L"  return 0;\n}\n"
      L"function serviceHost(capability, source, target) { return HOST; }\n"
      L"function serviceLink(text, source, target, isDictionary) {\n"
      L"  return HOST + '/#' + codeFromLanguage(source) + '/' + codeFromLanguage(target) + '/' +\n"
      L"         escapeText(text);\n}\n"
      L"function serviceTranslateRequest(text, source, target) {\n"
      L"  return makeRequest(2, '/translate?sl=' + codeFromLanguage(source) + '&tl=' +\n"
      L"                     codeFromLanguage(target), 'q=' + escapeText(text),\n"
      L"                     'Content-Type: application/x-www-form-urlencoded');\n}\n"
      L"function serviceTranslateResponse(text, response, source, target) {\n"
      L"  var parts = response.split('|');\n"
      L"  var result = '';\n"
      L"  for (var i = 0; i < parts.length; ++i) result += trim(parts[i]);\n"
      L"  return makeResponse(result, languageFromCode('de'), target, '');\n}\n"
      L"function serviceDictionaryRequest(text, source, target) {\n"
      L"  return makeRequest(1, '/dict?q=' + escapeText(text));\n}\n"
      L"function serviceDictionaryResponse(text, response, source, target) {\n"
      L"  return makeResponse(response, source, target, '');\n}\n";
  return text;
}

}  // namespace

int main() {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  testing_support::LoopbackServer server;
  if (!server.Start()) {
    std::printf("could not start the loopback server\n");
    return 1;
  }
  server.Route("/translate", testing_support::Response::Text(200, " Hello | world "));
  // Done after Start, when the server's host is known, and before any Load, as the service script
  // relies on HOST, makeRequest and trim from this text.
  GetCommonScriptText() = CommonScript(server.WideHost());
  // The 7, the name and the 11 repeat what serviceHeader in the script returns; keep the two in
  // step.
  ServiceInfo service(ServiceInfo::kScriptService, 7, L"Bench", L"", 11, ServiceScript());

  const int kRuns = 50;
  bench::Samples loads;
  bench::Samples exchanges;
  for (int i = 0; i < kRuns; ++i) {
    // Three clock readings bound two intervals: the middle one ends the load and starts the
    // exchange. Constructing the Script thus counts as load, and filling in the record counts as
    // exchange.
    const double start = bench::Now();
    // Lives for one round and is destroyed after the last clock reading, so its clean-up is in
    // neither figure.
    services::Script script;
    int result = script.Load(&service, true);
    const double loaded = bench::Now();
    if (result != services::kServiceOk) {
      std::printf("load failed: %ls\n", script.lastError().c_str());
      return 1;
    }
    TranslationRecord record;
    // A different text each time, so the response cache does not answer.
    record.text = L"Hallo Welt " + std::to_wstring(i);
    // Positions in CODES: 23 is "de" and 17 is "en", so the request goes to
    // "/translate?sl=de&tl=en".
    record.source = 23;
    record.target = 17;
    result = script.Translate(&record, false);
    const double translated = bench::Now();
    if (result != services::kServiceOk) {
      std::printf("translation failed with %d\n", result);
      return 1;
    }
    // Added only once both steps succeeded, so the two sets hold the same rounds.
    loads.Add(loaded - start);
    exchanges.Add(translated - loaded);
  }
  bench::PrintMedian("Script::Load, 72 language codes", loads, "ms");
  bench::PrintMedian("translation, one POST to 127.0.0.1", exchanges, "ms");
  // The loop has ended by now, so no Script is alive when COM is shut down.
  server.Stop();
  ::CoUninitialize();
  return 0;
}
