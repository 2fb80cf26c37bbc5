// The default service: MyMemory translates, Apertium identifies languages
// after the local pass by writing system.
#include <gtest/gtest.h>

#include "foundation/text/encoding.h"
#include "services/net/response_cache.h"
#include "tests/runtime/shipped_services.h"

namespace runtime_tests {
namespace {

using services::Script;
using testing_support::RecordedRequest;
using testing_support::Response;

// The HTTP status is fixed at 200, so whatever goes wrong in these tests is told by the body
// alone.
Response Json(const std::string& body) {
  return Response::Text(200, body, "application/json; charset=utf-8");
}

std::string Utf8(const std::wstring& text) {
  std::string out;
  WideToUtf8(text, out);
  return out;
}

// No routes are set up in advance. Each test adds those it needs, so one without routes can check
// that nothing was sent.
class MyMemoryTest : public ShippedServiceTest {
 protected:
  // Loads a new Script for each call, as in a fresh translation. A failed load is recorded with
  // the script's own error text, and the translation is still tried.
  int Translate(TranslationRecord& record) {
    Script script;
    EXPECT_EQ(script.Load(default_.get(), true), services::kServiceOk) << script.lastError();
    return script.Translate(&record, false);
  }
};

TEST_F(MyMemoryTest, HeaderMakesItTheDefaultTranslatorAndDetector) {
  EXPECT_EQ(default_->GetId(), 1u);
  EXPECT_EQ(default_->GetCapabilities(), kCapabilityTranslate | kCapabilityDetect);
  Script script;
  ASSERT_EQ(script.Load(default_.get(), false), services::kServiceOk) << script.lastError();
  // The service has no code for an unknown source language, which is why Auto-Detect has to find
  // the language before a translation can be sent.
  EXPECT_FALSE(script.usesAutoDetectCode());
  std::wstring code;
  // The two Chinese entries need a region in their code to be told apart, while Portuguese goes by
  // its bare two letters.
  for (auto [language, expected] : std::vector<std::pair<int, std::wstring>>{
           {kEnglish, L"en"}, {11, L"zh-CN"}, {12, L"zh-TW"}, {kPortuguese, L"pt"}, {73, L"mr"}}) {
    EXPECT_EQ(script.GetLanguageCode(language, code), 0);
    EXPECT_EQ(code, expected);
  }
  // Reading aloud is no capability of any shipped service.
  ByteArray audio;
  EXPECT_EQ(script.Listen(L"hello", kEnglish, false, audio), services::kServiceNoCapability);
}

TEST_F(MyMemoryTest, EveryShippedServiceLinksToAWebPage) {
  for (const wchar_t* folder : {L"MyMemory", L"Apertium", L"Wiktionary"}) {
    auto service = Shipped(folder);
    Script script;
    ASSERT_EQ(script.Load(service.get(), false), services::kServiceOk) << script.lastError();
    std::wstring address;
    // The flag follows what the service declares, so one loop can ask translators for a
    // translation link and dictionaries for a dictionary link.
    const bool dictionary = service->HasCapability(kCapabilityDictionary);
    ASSERT_EQ(script.GetServiceLink(L"caf\x00E9 & co", kFrench, kEnglish, dictionary, address), 0);
    // A search from the end that may start at position 0 only, so the result is 0 exactly when the
    // address begins with "http".
    EXPECT_EQ(address.rfind(L"http", 0), 0u) << address.c_str();
    // The text goes encoded.
    EXPECT_NE(address.find(L"caf%C3%A9"), std::wstring::npos) << Utf8(address);
    // The text has blanks around its &, so a blank left in the address would mean that the text
    // was put in without full encoding.
    EXPECT_EQ(address.find(L' '), std::wstring::npos) << Utf8(address);
  }
}

TEST_F(MyMemoryTest, TranslatesThroughTheGetRequest) {
  server_.Route("/get", Json(ReadFixtureBytes(L"replies\\mymemory_ok.json")));
  TranslationRecord record = Record(L"the man and the book", kEnglish, kFrench);
  ASSERT_EQ(Translate(record), services::kServiceOk);
  // The translation comes from the fixture, whatever the text sent. What was really asked is
  // checked on the recorded request below.
  EXPECT_EQ(record.translation, L"l'homme et le livre");
  EXPECT_EQ(record.source, kEnglish);
  EXPECT_EQ(record.target, kFrench);

  auto requests = RequestsTo("/get");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // In a GET request the parameters stand in the path, so they are read from there and not from
  // the body as with a POST.
  EXPECT_EQ(UrlDecode(Parameter(requests[0].path, "q")), "the man and the book");
  EXPECT_EQ(UrlDecode(Parameter(requests[0].path, "langpair")), "en|fr");
  // No shared contact address goes out with the requests.
  EXPECT_EQ(Parameter(requests[0].path, "de"), "");
}

TEST_F(MyMemoryTest, ErrorsInsideSuccessfulRepliesGiveNoTranslation) {
  const wchar_t* const replies[] = {
      L"mymemory_quota.json",
      L"mymemory_403.json",
      L"mymemory_quota_finished.json",
      L"mymemory_distinct.json",
  };
  for (const wchar_t* reply : replies) {
    SCOPED_TRACE(Utf8(reply));
    server_.Route("/get", Json(ReadFixtureBytes(std::wstring(L"replies\\") + reply)));
    // The reply's name is part of the text, so each round asks something new and cannot be
    // answered by a reply kept from the round before.
    TranslationRecord record = Record(std::wstring(L"text for ") + reply, kEnglish, kFrench);
    EXPECT_EQ(Translate(record), services::kServiceNoTranslation);
    EXPECT_EQ(record.translation, L"");
  }
}

TEST_F(MyMemoryTest, RepliesAreReadAsDataNeverRunAsCode) {
  // Each is what a lenient reader or an eval would take for a translation.
  const std::string bodies[] = {
      "{responseData:{translatedText:'run'},responseStatus:200}",
      "({\"responseData\":{\"translatedText\":\"run\"},\"responseStatus\":200})",
      "{\"responseData\":{\"translatedText\":\"run\"},\"responseStatus\":200} // more",
      "{\"responseData\":{\"translatedText\":\"run\"},\"responseStatus\":200,}",
      "serviceTranslateResponse = null; {\"responseStatus\":200}",
      "",
      // Nesting far deeper than any reply ends the reading, not the engine.
      std::string(20000, '[') + std::string(20000, ']'),
  };
  // Numbers the texts "sample 1", "sample 2" and so on, so that each body is really fetched and no
  // earlier answer stands in for it.
  int n = 0;
  for (const std::string& body : bodies) {
    // Keeps the trace short for the nested body of 40,000 brackets. It also works for the empty
    // body, since position 0 is valid there.
    SCOPED_TRACE(body.substr(0, 80));
    server_.Route("/get", Json(body));
    TranslationRecord record = Record(L"sample " + std::to_wstring(++n), kEnglish, kGerman);
    EXPECT_EQ(Translate(record), services::kServiceNoTranslation);
    EXPECT_EQ(record.translation, L"");
  }
}

TEST_F(MyMemoryTest, LongTextGoesInPiecesOfAtMost500BytesAtSentenceEnds) {
  // Answers each piece with its size in bytes between angle brackets, so a piece of 120 bytes
  // comes back as "<120>" and the joined translation shows where pieces meet. The status is the
  // text "200" here, which must count as success too.
  server_.Route("/get", [](const RecordedRequest& request) {
    std::string q = UrlDecode(Parameter(request.path, "q"));
    return Json("{\"responseData\":{\"translatedText\":\"<" + std::to_string(q.size()) +
                ">\"},\"responseStatus\":\"200\",\"quotaFinished\":false}");
  });
  // 12 sentences of 59 bytes (Cyrillic letters take two), a line break and
  // one long sentence without sentence ends.
  std::wstring sentence = L"\x0416\x0416\x0416\x0416\x0416 sentence of some length here, twenty.";
  std::wstring text;
  // A sentence is 48 bytes long and its blank makes 49, so the twelve take 588 bytes and cannot go
  // in one piece. Ten of them without the last blank take 489 bytes, and an eleventh would pass
  // 500.
  for (int i = 0; i < 12; ++i) text += sentence + L" ";
  text += L"\r\nsecond line";
  std::wstring longSentence;
  // 80 times 6 bytes gives 480. With the 11 bytes of "second line" before it, the last line is 491
  // bytes long and has no sentence end.
  for (int i = 0; i < 80; ++i) longSentence += L" wordy";
  text += longSentence;

  TranslationRecord record = Record(text, kRussian, kEnglish);
  ASSERT_EQ(Translate(record), services::kServiceOk);
  auto requests = RequestsTo("/get");
  // The sentences need two pieces at least and the line after the break another one. A lower bound
  // leaves the exact cuts open.
  ASSERT_GE(requests.size(), 3u);
  std::string joined;
  for (const auto& request : requests) {
    std::string q = UrlDecode(Parameter(request.path, "q"));
    // The decoded value is UTF-8, so size() counts bytes and not letters, and the percent signs
    // added for the journey do not count toward the limit.
    EXPECT_LE(q.size(), 500u);
    EXPECT_FALSE(q.empty());
    joined += q + "|";
  }
  // The first piece ends at a sentence end, the line break ends a piece,
  // and the blanks and breaks between pieces stay in the translation.
  std::string first = UrlDecode(Parameter(requests[0].path, "q"));
  EXPECT_EQ(first.back(), '.');
  // The blank after the last sentence and the line break were in no request, so they must have
  // been put back between two replies.
  EXPECT_NE(record.translation.find(L"> \r\n<"), std::wstring::npos) << record.translation;
  // Two replies standing directly together would mean that the blank between their sentences was
  // lost.
  EXPECT_EQ(record.translation.find(L"><"), std::wstring::npos) << record.translation;

  // A later piece refused (the allowance ran out on the way) leaves no part
  // of the translation that would pass for all of it.
  server_.Route("/get", [](const RecordedRequest& request) {
    // True just for the piece that starts with "First.", so the opening request succeeds and later
    // ones get the quota reply.
    const bool first = UrlDecode(Parameter(request.path, "q")).rfind("First.", 0) == 0;
    return Json(first ? ReadFixtureBytes(L"replies\\mymemory_ok.json")
                      : ReadFixtureBytes(L"replies\\mymemory_quota.json"));
  });
  // 6 bytes, 300 blanks, one letter and 60 times 5 bytes make 607, too much for one piece. The
  // sole sentence end comes after "First.", which makes that the first piece.
  std::wstring twoPieces = L"First." + std::wstring(300, L' ') + L"x";
  for (int i = 0; i < 60; ++i) twoPieces += L" more";
  TranslationRecord partial = Record(twoPieces, kEnglish, kFrench);
  EXPECT_EQ(Translate(partial), services::kServiceNoTranslation);
  // The first piece did get a translation, so an empty record shows that it was thrown away when
  // the second was refused.
  EXPECT_EQ(partial.translation, L"");
}

TEST_F(MyMemoryTest, ScriptsOfOneLanguageAreDetectedWithoutAsking) {
  // The Greek row has Latin letters in brackets, which must not unsettle the result. The Japanese
  // row mixes kana with Chinese characters, and the kana are what tells it from Chinese.
  const std::pair<const wchar_t*, int> cases[] = {
      {L"\xC548\xB155\xD558\xC138\xC694", kKorean},
      {L"\x3053\x3093\x306B\x3061\x306F\x4E16\x754C", kJapanese},
      {L"\x0E2A\x0E27\x0E31\x0E2A\x0E14\x0E35", kThai},
      {L"\x039A\x03B1\x03BB\x03B7\x03BC\x03AD\x03C1\x03B1 (OK)", kGreek},
      {L"\x10D2\x10D0\x10DB\x10D0\x10E0\x10EF\x10DD\x10D1\x10D0", 34},
      {L"\x0532\x0561\x0580\x0565\x0582", 6},
  };
  Script script;
  ASSERT_EQ(script.Load(default_.get(), false), services::kServiceOk);
  for (auto [text, expected] : cases) {
    // Reset in each round, so that a result left from the round before cannot pass for this one.
    LanguageId language = 0;
    EXPECT_EQ(script.DetectLanguage(text, language), services::kServiceOk);
    EXPECT_EQ(language, expected);
  }
  // Counts requests to any path over the whole loop, so asking a different address would be
  // noticed too.
  EXPECT_EQ(server_.RequestCount(), 0u);

  // Nothing is sent, so no connection is needed either.
  services::SetNetworkCheck([] { return false; });
  LanguageId language = 0;
  // Repeats the first case with the network reported as down. Success here means that the local
  // pass comes before the connection check.
  EXPECT_EQ(script.DetectLanguage(cases[0].first, language), services::kServiceOk);
  EXPECT_EQ(language, kKorean);
}

TEST_F(MyMemoryTest, OtherTextsAskApertiumAndItsEmptyGuessIsAFailure) {
  // The reply depends on the text: the one German sentence is recognised, and every other text
  // gets the default reply, which the script has to treat as no answer.
  server_.Route("/apy/identifyLang", [](const RecordedRequest& request) {
    std::string q = UrlDecode(Parameter(request.body, "q"));
    return Json(ReadFixtureBytes(q == "Guten Morgen, wie geht es dir?"
                                     ? L"replies\\apertium_identify_german.json"
                                     : L"replies\\apertium_identify_default.json"));
  });
  Script script;
  ASSERT_EQ(script.Load(default_.get(), false), services::kServiceOk);
  LanguageId language = 0;
  EXPECT_EQ(script.DetectLanguage(L"Guten Morgen, wie geht es dir?", language),
            services::kServiceOk);
  EXPECT_EQ(language, kGerman);
  auto requests = RequestsTo("/apy/identifyLang");
  // Counted before the next detection, which would add a request of its own.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");

  // A Chinese text is not settled locally (its characters are Japanese too).
  EXPECT_EQ(script.DetectLanguage(L"\x4E2D\x6587\x6587\x672C", language),
            services::kServiceDetectionFailed);
  // The variable held kGerman from the call before, so the failed call has written kEnglish into
  // it. Callers must go by the returned code, as the language alone looks like a real result.
  EXPECT_EQ(language, kEnglish);

  // Translating from Auto-Detect needs the detection first.
  server_.Route("/get", Json(ReadFixtureBytes(L"replies\\mymemory_ok.json")));
  // This is not the German sentence, so its detection gets the default reply and fails.
  TranslationRecord record = Record(L"page number 2", kLanguageAutoDetect, kFrench);
  EXPECT_EQ(script.Translate(&record, false), services::kServiceDetectionFailed);
  // A good reply was waiting at this route, so the empty list shows that the work stopped before
  // any translation was asked for.
  EXPECT_TRUE(RequestsTo("/get").empty());
}

}  // namespace
}  // namespace runtime_tests
