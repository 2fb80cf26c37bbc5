// The second translator: Apertium asks for its installed pairs first and
// sends nothing for a pair it lacks.
#include <gtest/gtest.h>

#include "tests/runtime/shipped_services.h"

namespace runtime_tests {
namespace {

using services::Script;
using testing_support::Response;

// The fixture goes out byte for byte, with UTF-8 named in the header, so a fixture with accented
// letters has to be stored as UTF-8.
Response Json(int status, const std::wstring& fixture) {
  return Response::Text(status, ReadFixtureBytes(L"replies\\" + fixture),
                        "application/json; charset=utf-8");
}

class ApertiumTest : public ShippedServiceTest {
 protected:
  // The base fixture is set up before server_ gets its routes. Both routes answer with success
  // here, and a test that needs another reply routes the same path again before it translates.
  void SetUp() override {
    ShippedServiceTest::SetUp();
    service_ = Shipped(L"Apertium");
    server_.Route("/apy/listPairs", Json(200, L"apertium_pairs.json"));
    server_.Route("/apy/translate", Json(200, L"apertium_translate.json"));
  }
  // Each call loads a Script of its own, so whatever two calls share, such as the pair list, has
  // to outlive the Script. The return value is the service code, while the translated text arrives
  // in the record.
  int Translate(TranslationRecord& record) {
    Script script;
    EXPECT_EQ(script.Load(service_.get(), true), services::kServiceOk) << script.lastError();
    return script.Translate(&record, false);
  }

  // The fixture owns the service and each Script gets a raw pointer to it, so the service must
  // outlive the scripts. It does, as they are locals of the tests and of Translate.
  std::unique_ptr<ServiceInfo> service_;
};

TEST_F(ApertiumTest, InstalledPairTranslatesAsPlainText) {
  // Compared as a whole, so a capability added to the service fails here as much as one that is
  // lost.
  EXPECT_EQ(service_->GetCapabilities(), kCapabilityTranslate | kCapabilityDetect);
  EXPECT_NE(service_->GetId() % 17, 0u);
  // The text holds &, < and > so that any escaping as markup on the way out would show in the
  // comparison of "q" below.
  TranslationRecord record = Record(L"book & <tree>", kEnglish, kSpanish);
  ASSERT_EQ(Translate(record), services::kServiceOk);
  EXPECT_EQ(record.translation, L"libro y \x00E1rbol");

  auto translate = RequestsTo("/apy/translate");
  ASSERT_EQ(translate.size(), 1u);
  EXPECT_EQ(translate[0].method, "POST");
  // The value is decoded before the comparison because the bar between the two codes may travel
  // percent-encoded.
  EXPECT_EQ(UrlDecode(Parameter(translate[0].body, "langpair")), "eng|spa");
  EXPECT_EQ(UrlDecode(Parameter(translate[0].body, "q")), "book & <tree>");
  EXPECT_EQ(Parameter(translate[0].body, "format"), "txt");
  EXPECT_EQ(Parameter(translate[0].body, "markUnknown"), "no");
}

TEST_F(ApertiumTest, AVariantPairIsUsedByItsOwnCodes) {
  TranslationRecord record = Record(L"llibre", kCatalan, kSpanish);
  ASSERT_EQ(Translate(record), services::kServiceOk);
  auto translate = RequestsTo("/apy/translate");
  ASSERT_EQ(translate.size(), 1u);
  // Catalan goes out under the variant's full code, so shortening it to "cat" on the way would
  // fail here.
  EXPECT_EQ(UrlDecode(Parameter(translate[0].body, "langpair")), "cat_valencia|spa");
}

TEST_F(ApertiumTest, PairNotInstalledSendsNoTranslateRequest) {
  TranslationRecord record = Record(L"Buch", kGerman, kEnglish);
  // A missing pair is an ordinary outcome with its own code, and the record's translation stays
  // empty.
  EXPECT_EQ(Translate(record), services::kServiceNoTranslation);
  EXPECT_EQ(record.translation, L"");
  EXPECT_TRUE(RequestsTo("/apy/translate").empty());
  // The pair list is asked once per session.
  TranslationRecord again = Record(L"Haus", kGerman, kEnglish);
  EXPECT_EQ(Translate(again), services::kServiceNoTranslation);
  // The count covers both Translate calls, each with a new Script, so the second one must have
  // used a list kept from the first.
  EXPECT_EQ(RequestsTo("/apy/listPairs").size(), 1u);
}

TEST_F(ApertiumTest, ServerRefusalOfAPairGivesNoTranslation) {
  // The list says the pair exists, the server says otherwise (HTTP 400).
  server_.Route("/apy/translate", Json(400, L"apertium_not_installed.json"));
  // SetUp's pair list is still in place, so the request does go out and the refusal comes from the
  // translate route alone.
  TranslationRecord record = Record(L"livro", kPortuguese, kSpanish);
  EXPECT_EQ(Translate(record), services::kServiceNoTranslation);
  EXPECT_EQ(record.translation, L"");
}

TEST_F(ApertiumTest, DetectsThroughIdentifyLang) {
  server_.Route("/apy/identifyLang", Json(200, L"apertium_identify_german.json"));
  Script script;
  ASSERT_EQ(script.Load(service_.get(), false), services::kServiceOk);
  // Starts at a value other than kGerman, so the check below passes only if the call writes its
  // result.
  LanguageId language = 0;
  EXPECT_EQ(script.DetectLanguage(L"Guten Morgen", language), services::kServiceOk);
  EXPECT_EQ(language, kGerman);
}

}  // namespace
}  // namespace runtime_tests
