/*
 * Runs services::Script against the fixture's services and checks both the status it returns and
 * the requests the loopback server recorded. A typical test sets up routes, loads a service, fills
 * a TranslationRecord and hands it to Translate or LookUp, which write languages, translation and
 * data back into the record. Primary has the full set of functions, Chained only translates but
 * sends follow-up requests, and Local works without the network. A service that cannot detect
 * languages borrows the default service, which the fixture sets to Primary.
 */
#include "services/script/script.h"

#include "tests/services/script/script_fixture.h"

namespace script_testing {
namespace {

using testing_support::RecordedRequest;
using testing_support::Response;

// English and Russian must equal language_first and language_second in the fixture, because the
// tests of detection and of the automatic target rely on that pair.
constexpr int kEnglish = 17;
constexpr int kFrench = 21;
constexpr int kGerman = 23;
constexpr int kRussian = 46;
constexpr int kJapanese = 33;  // not offered by the test services

// The remaining fields keep their defaults. Tests pass 0 as the source for "not known, detect it"
// and 1 as the target for "choose it from the settings".
TranslationRecord Record(const std::wstring& text, int source, int target) {
  TranslationRecord record;
  record.text = text;
  record.source = source;
  record.target = target;
  return record;
}

// The query is returned as sent, with percent encoding intact, so the tests can compare the exact
// encoding and parameter order.
std::string QueryOf(const RecordedRequest& request) {
  size_t mark = request.path.find('?');
  return mark == std::string::npos ? std::string() : request.path.substr(mark + 1);
}

TEST_F(ScriptTest, LoadLearnsLanguagesAndRefusesWhatIsNoScriptService) {
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk) << script.lastError();
  EXPECT_FALSE(script.usesAutoDetectCode());
  EXPECT_TRUE(script.SupportsLanguage(kGerman));
  EXPECT_FALSE(script.SupportsLanguage(kJapanese));
  std::wstring code;
  // The return value is 0 when the service's table has a code for the language and 1 when it has
  // none.
  EXPECT_EQ(script.GetLanguageCode(kRussian, code), 0);
  EXPECT_EQ(code, L"ru");
  EXPECT_EQ(script.GetLanguageCode(kJapanese, code), 1);

  // Without its own code table a service takes every language.
  services::Script local;
  ASSERT_EQ(local.Load(local_.get(), false), services::kServiceOk) << local.lastError();
  EXPECT_TRUE(local.usesAutoDetectCode());
  EXPECT_TRUE(local.SupportsLanguage(2) && local.SupportsLanguage(kJapanese) &&
              local.SupportsLanguage(73));
  // Id 1 stands for automatic detection and is no language to translate into, so it is refused
  // even by a service that takes the rest.
  EXPECT_FALSE(local.SupportsLanguage(1));

  ServiceInfo dictionary(ServiceInfo::kOfflineDictionary, 99, L"Dict", L"", 8, L"C:\\d.xdxf");
  // A null record and a record of another kind get the same status, and this holds although the
  // script object already has a service loaded.
  EXPECT_EQ(script.Load(nullptr, false), services::kServiceBadArgument);
  EXPECT_EQ(script.Load(&dictionary, false), services::kServiceBadArgument);
}

TEST_F(ScriptTest, BrokenServiceFailsToLoadWithTheEngineError) {
  // The first source lacks a closing brace and does not parse. The second is valid but throws
  // while its top level runs. Both must surface as a script failure with the engine's error block.
  const wchar_t* broken[] = {
      L"function serviceHeader() { return {id: 9; }",
      L"function serviceHeader() { return {}; }\nthrow new Error('service refused to start');",
  };
  for (const wchar_t* source : broken) {
    ServiceInfo service(ServiceInfo::kScriptService, 9, L"Broken", L"", 1, source);
    services::Script script;
    EXPECT_EQ(script.Load(&service, false), services::kServiceScriptFailed);
    EXPECT_EQ(script.lastError().rfind(L"Source: ", 0), 0u) << script.lastError();
  }
}

TEST_F(ScriptTest, PublishedOptionsReachTheScript) {
  server_.Route("/translate", Response::Text(200, "Hello"));
  services::Script script;
  // Passing true publishes the options to the script, among them the token fetched from the
  // loopback page. That is why the X-Token header below must read 444.555.
  ASSERT_EQ(script.Load(primary_.get(), true), services::kServiceOk) << script.lastError();
  TranslationRecord record = Record(L"Hallo Welt", kGerman, kEnglish);
  ASSERT_EQ(script.Translate(&record, false), services::kServiceOk) << script.lastError();
  EXPECT_EQ(record.serviceId, 1);
  EXPECT_EQ(record.translation, L"Hello");
  EXPECT_EQ(record.source, kGerman);
  EXPECT_EQ(record.target, kEnglish);

  ASSERT_EQ(RequestsTo("/translate"), 1u);
  RecordedRequest request = server_.LastRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(QueryOf(request), "sl=de&tl=en");
  // The text travels percent encoded in the body, with the space as %20 rather than a plus sign,
  // while the language codes go into the query.
  EXPECT_EQ(request.body, "q=Hallo%20Welt");
  EXPECT_EQ(request.Header("X-Token"), "444.555");
}

TEST_F(ScriptTest, EqualLanguagesNeedNoRequest) {
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);
  TranslationRecord record = Record(L"Haus", kGerman, kGerman);
  // Leftovers from an earlier use of the record must not survive: the translation becomes the text
  // itself and the data is emptied.
  record.translation = L"old";
  record.data = L"old";
  EXPECT_EQ(script.Translate(&record, false), services::kServiceOk);
  EXPECT_EQ(record.translation, L"Haus");
  EXPECT_TRUE(record.data.empty());
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(ScriptTest, ChainedRequestsAppendAndTheirFailureKeepsTheFirstPart) {
  server_.Route("/part1", Response::Text(200, "first"));
  server_.Route("/part2", Response::Text(200, "+second"));
  server_.Route("/missing", Response::Text(500, "server error"));
  services::Script script;
  ASSERT_EQ(script.Load(chained_.get(), false), services::kServiceOk) << script.lastError();

  TranslationRecord record = Record(L"word", kGerman, kEnglish);
  ASSERT_EQ(script.Translate(&record, false), services::kServiceOk) << script.lastError();
  // The answers are joined in request order, "first" and then "+second", and each one also adds
  // its own entry to the data.
  EXPECT_EQ(record.translation, L"first+second");
  EXPECT_EQ(record.data, L"first;second;");
  EXPECT_EQ(RequestsTo("/part2"), 1u);

  // This text makes the service send its second request to /missing, which answers 500. What the
  // first request gave is kept and the call still counts as a success.
  record = Record(L"fail-second", kGerman, kEnglish);
  EXPECT_EQ(script.Translate(&record, false), services::kServiceOk);
  EXPECT_EQ(record.translation, L"first");
  EXPECT_EQ(record.data, L"first;");
  EXPECT_EQ(RequestsTo("/missing"), 1u);
}

TEST_F(ScriptTest, EndlessChainIsCutOffKeepingWhatItGathered) {
  server_.Route("/part1", Response::Text(200, "a"));
  server_.Route("/part2", Response::Text(200, "b"));
  services::Script script;
  ASSERT_EQ(script.Load(chained_.get(), false), services::kServiceOk);
  TranslationRecord record = Record(L"endless", kGerman, kEnglish);
  EXPECT_EQ(script.Translate(&record, false), services::kServiceOk);
  // The limit includes the first request, so one less remains for /part2. With a limit of 4, for
  // example, the translation would be "abbb".
  const size_t later = services::kMaxChainedRequests - 1;
  EXPECT_EQ(RequestsTo("/part2"), later);
  EXPECT_EQ(record.translation, L"a" + std::wstring(later, L'b'));
}

TEST_F(ScriptTest, FirstRequestFailureIsReported) {
  server_.Route("/part1", Response::Text(503, "busy"));
  services::Script script;
  ASSERT_EQ(script.Load(chained_.get(), false), services::kServiceOk);
  TranslationRecord record = Record(L"word", kGerman, kEnglish);
  // A failure of the first request leaves nothing to keep, so it is reported, unlike the failure
  // of a later one.
  EXPECT_EQ(script.Translate(&record, false), services::kServiceRequestFailed);

  // The same record is sent again and must see the new answers. The requests now succeed but bring
  // no text, which has a status of its own.
  server_.Route("/part1", Response::Text(200, ""));
  server_.Route("/part2", Response::Text(200, ""));
  EXPECT_EQ(script.Translate(&record, false), services::kServiceNoTranslation);
}

TEST_F(ScriptTest, RequestWithoutMethodRunsTheResponseOnEmptyTextEvenOffline) {
  // SetUp installs the online check again before the next test, so this change does not carry
  // over.
  services::SetNetworkCheck(&ScriptTest::Offline);
  services::Script script;
  ASSERT_EQ(script.Load(local_.get(), false), services::kServiceOk);
  TranslationRecord record = Record(L"word", 0, kGerman);
  ASSERT_EQ(script.Translate(&record, false), services::kServiceOk) << script.lastError();
  // The brackets enclose the response text, which is empty because no request was made. The
  // response function still ran and added the word.
  EXPECT_EQ(record.translation, L"[]WORD");
  // The service named no source language: it stays with automatic detection.
  EXPECT_EQ(record.source, 1);
  EXPECT_EQ(record.target, kGerman);
  // The script reached the utility object without its name.
  EXPECT_EQ(record.data, L"c47d187067c6cf953245f128b5fde62a");
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(ScriptTest, ServiceWithHostFailsOffline) {
  services::SetNetworkCheck(&ScriptTest::Offline);
  services::Script script;
  // Loading needs no network. The check happens in Translate, before a request goes out.
  ASSERT_EQ(script.Load(chained_.get(), false), services::kServiceOk);
  TranslationRecord record = Record(L"word", kGerman, kEnglish);
  EXPECT_EQ(script.Translate(&record, false), services::kServiceNoNetwork);
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(ScriptTest, ResponseObjectMissingAPropertyIsAScriptFailure) {
  services::Script script;
  ASSERT_EQ(script.Load(local_.get(), false), services::kServiceOk);
  // For this text the service returns an object without its data property. The call fails as a
  // script error instead of handing back a half-filled result.
  TranslationRecord record = Record(L"no-data", kGerman, kEnglish);
  EXPECT_EQ(script.Translate(&record, false), services::kServiceScriptFailed);
}

TEST_F(ScriptTest, UnsupportedLanguagesAndMissingCapabilities) {
  struct Case {
    int source;
    int target;
    int expected;
  };
  // The last case has an unknown source and a target the service lacks. It must fail on the target
  // before detection is tried, as the request count of 0 below confirms.
  const Case cases[] = {
      {kGerman, kJapanese, services::kServiceTargetNotSupported},
      {kJapanese, kEnglish, services::kServiceSourceNotSupported},
      {0, kJapanese, services::kServiceTargetNotSupported},
  };
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);
  for (const Case& c : cases) {
    TranslationRecord record = Record(L"text", c.source, c.target);
    EXPECT_EQ(script.Translate(&record, false), c.expected) << c.source << " -> " << c.target;
  }
  EXPECT_EQ(server_.RequestCount(), 0u);

  services::Script chained;
  ASSERT_EQ(chained.Load(chained_.get(), false), services::kServiceOk);
  TranslationRecord record = Record(L"text", kGerman, kEnglish);
  // Chained is registered with capability 1 only, so lookup and speech are refused up front.
  EXPECT_EQ(chained.LookUp(&record), services::kServiceNoCapability);
  ByteArray audio;
  EXPECT_EQ(chained.Listen(L"text", kGerman, false, audio), services::kServiceNoCapability);
  EXPECT_EQ(chained.Translate(nullptr, false), services::kServiceBadArgument);
}

TEST_F(ScriptTest, AlwaysDetectSwapsTheChosenPair) {
  server_.Route("/detect", Response::Text(200, "de"));
  server_.Route("/translate", Response::Text(200, "house"));
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);
  // English to Russian is chosen, but the text is detected as German. The detected language
  // becomes the source and the chosen source becomes the target, which makes it German to English.
  TranslationRecord record = Record(L"Haus", kEnglish, kRussian);
  ASSERT_EQ(script.Translate(&record, true), services::kServiceOk) << script.lastError();
  EXPECT_EQ(record.source, kGerman);
  EXPECT_EQ(record.target, kEnglish);
  EXPECT_EQ(QueryOf(server_.LastRequest()), "sl=de&tl=en");

  // With the detected language as chosen, the pair stays.
  record = Record(L"Haus", kGerman, kRussian);
  ASSERT_EQ(script.Translate(&record, true), services::kServiceOk);
  EXPECT_EQ(record.source, kGerman);
  EXPECT_EQ(record.target, kRussian);
}

TEST_F(ScriptTest, UnknownSourceIsDetectedAndTheTargetComesFromTheSettings) {
  server_.Route("/detect", Response::Text(200, "en"));
  server_.Route("/translate", Response::Text(200, "dom"));
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);
  // English is the first language, so the second one is the target.
  TranslationRecord record = Record(L"house", 0, 1);
  ASSERT_EQ(script.Translate(&record, false), services::kServiceOk) << script.lastError();
  EXPECT_EQ(record.source, kEnglish);
  EXPECT_EQ(record.target, kRussian);
}

TEST_F(ScriptTest, ServiceWithoutDetectionAsksTheDefaultService) {
  server_.Route("/detect", Response::Text(200, "fr"));
  server_.Route("/part1", Response::Text(200, "one"));
  services::Script script;
  // Options are not requested for Chained here, so the token page request counted below comes from
  // loading the default service for the detection.
  ASSERT_EQ(script.Load(chained_.get(), false), services::kServiceOk);
  LanguageId language = kLanguageUnknown;
  EXPECT_EQ(script.DetectLanguage(L"maison", language), services::kServiceOk);
  EXPECT_EQ(language, kFrench);
  EXPECT_EQ(RequestsTo("/detect"), 1u);
  // The default service is loaded with its options, token and all.
  EXPECT_EQ(RequestsTo("/google.com/translate_a/element.js"), 1u);

  TranslationRecord record = Record(L"maison", 0, kEnglish);
  EXPECT_EQ(script.Translate(&record, false), services::kServiceOk);
  EXPECT_EQ(record.source, kFrench);
}

TEST_F(ScriptTest, DetectionOnTheDefaultService) {
  // Each case has a text of its own: the response cache answers a repeat.
  struct Case {
    const wchar_t* text;
    Response answer;
    int result;
    int language;
  };
  // On failure the language is still set, to the fixture's first language, English. Callers must
  // therefore look at the status and not at the language to learn whether detection worked.
  const Case cases[] = {
      {L"known code", Response::Text(200, "ru"), services::kServiceOk, kRussian},
      {L"unknown code", Response::Text(200, "xx"), services::kServiceDetectionFailed, kEnglish},
      {L"failed request", Response::Text(500, "oops"), services::kServiceRequestFailed, kEnglish},
  };
  for (const Case& c : cases) {
    server_.Route("/detect", c.answer);
    services::Script script;
    ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);
    LanguageId language = kLanguageUnknown;
    EXPECT_EQ(script.DetectLanguage(c.text, language), c.result) << c.text;
    EXPECT_EQ(language, c.language) << c.text;
  }

  // A translation whose source cannot be detected fails as detection.
  server_.Route("/detect", Response::Text(200, "xx"));
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);
  TranslationRecord record = Record(L"undetectable", 0, kEnglish);
  EXPECT_EQ(script.Translate(&record, false), services::kServiceDetectionFailed);

  // One whose detection could not reach the service says so.
  server_.Route("/detect", Response::Text(503, "down"));
  record = Record(L"unreachable", 0, kEnglish);
  EXPECT_EQ(script.Translate(&record, false), services::kServiceRequestFailed);
}

TEST_F(ScriptTest, LookUpGathersTranslationAndData) {
  server_.Route("/dict", Response::Text(200, "Haus: house"));
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);
  TranslationRecord record = Record(L"Haus", kGerman, kEnglish);
  ASSERT_EQ(script.LookUp(&record), services::kServiceOk) << script.lastError();
  EXPECT_EQ(record.translation, L"Haus: house");
  // The data carries the address of the dictionary entry, which the service builds from its host
  // and the looked-up word.
  EXPECT_EQ(record.data, server_.WideHost() + L"/entry/Haus");
  EXPECT_EQ(QueryOf(server_.LastRequest()), "q=Haus&sl=de&tl=en");

  record = Record(L"Haus", kGerman, kJapanese);
  EXPECT_EQ(script.LookUp(&record), services::kServiceTargetNotSupported);
}

TEST_F(ScriptTest, ListenFetchesTheAudioBytes) {
  // The explicit length is needed because the fifth byte is zero; without it the string would end
  // after four bytes. The bytes above 0x7F show that the audio is not passed through a text
  // decoder.
  const std::string audio("ID3\x03\x00\xff\xfe", 7);
  server_.Route("/audio", Response::Text(200, audio, "audio/mpeg"));
  server_.Route("/detect", Response::Text(200, "de"));
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);

  ByteArray bytes;
  // The third argument asks for slow speech and reaches the server as slow=1.
  ASSERT_EQ(script.Listen(L"Haus", kGerman, true, bytes), services::kServiceOk);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), audio);
  EXPECT_EQ(QueryOf(server_.LastRequest()), "tl=de&slow=1&q=Haus");

  // An unknown language is detected first.
  ASSERT_EQ(script.Listen(L"Hund", 0, false, bytes), services::kServiceOk);
  EXPECT_EQ(QueryOf(server_.LastRequest()), "tl=de&slow=0&q=Hund");

  // Japanese is not in the service's table, so nothing is requested, and the bytes left from the
  // previous call are cleared.
  EXPECT_EQ(script.Listen(L"Haus", kJapanese, false, bytes), services::kServiceCannotSpeak);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(ScriptTest, ServiceLinkAndHost) {
  services::Script script;
  ASSERT_EQ(script.Load(primary_.get(), false), services::kServiceOk);
  std::wstring address;
  // The result is 0 when an address was built and 1 when the service has no link function. The
  // text is encoded inside the address.
  EXPECT_EQ(script.GetServiceLink(L"a b", kGerman, kEnglish, true, address), 0);
  EXPECT_EQ(address, server_.WideHost() + L"/dict?q=a%20b");
  std::wstring host = L"stale";
  script.GetServiceHost(host, 1, kGerman, kEnglish);
  EXPECT_EQ(host, server_.WideHost());

  // Local has no link function: no address.
  services::Script local;
  ASSERT_EQ(local.Load(local_.get(), false), services::kServiceOk);
  // The variable still holds the address from above, so this also checks that a refusal empties
  // it.
  EXPECT_EQ(local.GetServiceLink(L"a", kGerman, kEnglish, false, address), 1);
  EXPECT_TRUE(address.empty());
}

}  // namespace
}  // namespace script_testing
