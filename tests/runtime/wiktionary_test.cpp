// The dictionary service: English Wiktionary definitions turned into the
// program's result markup.
#include <gtest/gtest.h>

#include "app/program_version.h"
#include "app/windows/result_html_filter.h"
#include "foundation/text/encoding.h"
#include "tests/runtime/shipped_services.h"

namespace runtime_tests {
namespace {

using services::Script;
using testing_support::Response;

// Tests append the title in its encoded form, as the server sees it in the request path.
const char kDefinitionPath[] = "/api/rest_v1/page/definition/";

Response Json(int status, const std::wstring& fixture) {
  return Response::Text(status, ReadFixtureBytes(L"replies\\" + fixture),
                        "application/json; charset=utf-8");
}

// Adds the dictionary service to the shared set-up. The base SetUp has to run first, because
// Shipped needs the running server and the common script. The inherited TearDown is enough, as
// service_ is freed with the fixture.
class WiktionaryTest : public ShippedServiceTest {
 protected:
  void SetUp() override {
    ShippedServiceTest::SetUp();
    service_ = Shipped(L"Wiktionary");
  }
  // Each lookup gets a fresh Script, so whatever one lookup leaves for the next, such as a cached
  // reply, lives outside the script object. The result code is returned unchecked because some
  // tests expect a failure.
  int LookUp(TranslationRecord& record) {
    Script script;
    EXPECT_EQ(script.Load(service_.get(), true), services::kServiceOk) << script.lastError();
    return script.LookUp(&record);
  }
  // The entry's page as the script reports it in record.data; it carries the server's address
  // because the real host was replaced in the script.
  std::wstring Entry(const std::wstring& title) { return server_.WideHost() + L"/wiki/" + title; }

  std::unique_ptr<ServiceInfo> service_;
};

TEST_F(WiktionaryTest, HeaderNamesADictionaryThatIsNotTheDefault) {
  EXPECT_EQ(service_->GetCapabilities(), kCapabilityDictionary);
  EXPECT_NE(service_->GetId(), 1u);
  EXPECT_NE(service_->GetId() % 17, 0u);
}

TEST_F(WiktionaryTest, DefinitionsBecomePlainMarkupWithLookUpLinks) {
  server_.Route(std::string(kDefinitionPath) + "cat", Json(200, L"wiktionary_cat.json"));
  // The blanks around the word are deliberate: the route exists for "cat" alone, so the lookup
  // succeeds only if the text is trimmed.
  TranslationRecord record = Record(L" cat ", kEnglish, kEnglish);
  ASSERT_EQ(LookUp(record), services::kServiceOk);
  EXPECT_EQ(record.translation,
            L"<p><b>cat</b> <i>Noun</i></p><ol>"
            L"<li>An animal of the family <a href=\"vxdp:Felidae\">Felidae</a>:"
            L"<ul><li><i>The <b>cat</b> sat on the <a href=\"vxdp:mat\">mat</a>.</i></li></ul></li>"
            L"<li>A domesticated <a href=\"vxdp:subspecies\">subspecies</a> "
            L"(<i>Felis silvestris catus</i>)  of feline &amp; countable.</li></ol>"
            L"<p><b>cat</b> <i>Verb</i></p><ol>"
            L"<li>To hoist the <a href=\"vxdp:anchor\">anchor</a> &lt;up&gt;.</li></ol>");
  EXPECT_EQ(record.data, Entry(L"cat"));
  // Nothing in it for the dictionary page's own filter to take out.
  EXPECT_EQ(windows::FilterResultHtml(record.translation), record.translation);

  auto requests = RequestsTo(std::string(kDefinitionPath) + "cat");
  ASSERT_EQ(requests.size(), 1u);
  std::string version;
  WideToUtf8(app::kProgramVersion, version);
  const std::string agent = requests[0].Header("User-Agent");
  // rfind with position 0 tries only the start of the string, which makes this a "starts with"
  // check.
  EXPECT_EQ(agent.rfind("Verbalynx/" + version + " (", 0), 0u) << agent;
  // One header line, so the script's agent replaces any default instead of being sent beside it.
  EXPECT_EQ(requests[0].HeaderValues("User-Agent").size(), 1u);
}

TEST_F(WiktionaryTest, NotFoundRetriesOnceInLowerCase) {
  server_.Route(std::string(kDefinitionPath) + "Cat", Json(404, L"wiktionary_not_found.json"));
  server_.Route(std::string(kDefinitionPath) + "cat", Json(200, L"wiktionary_cat.json"));
  TranslationRecord found = Record(L"Cat", kEnglish, kEnglish);
  ASSERT_EQ(LookUp(found), services::kServiceOk);
  EXPECT_EQ(found.translation.rfind(L"<p><b>cat</b>", 0), 0u);
  // The link names the entry that was found, not the spelling that was looked up.
  EXPECT_EQ(found.data, Entry(L"cat"));

  server_.Route(std::string(kDefinitionPath) + "Xyzzyq", Json(404, L"wiktionary_not_found.json"));
  server_.Route(std::string(kDefinitionPath) + "xyzzyq", Json(404, L"wiktionary_not_found.json"));
  TranslationRecord missing = Record(L"Xyzzyq", kEnglish, kEnglish);
  EXPECT_EQ(LookUp(missing), services::kServiceNoTranslation);
  EXPECT_EQ(missing.translation, L"");
  // The lower-case title was asked for once, after the 404 for the capitalised one, and its own
  // 404 ended the lookup.
  EXPECT_EQ(RequestsTo(std::string(kDefinitionPath) + "xyzzyq").size(), 1u);

  // Already in lower case, so there is no other spelling to try. A count still at 1 shows that the
  // earlier 404 was reused and that the same title was not asked for again.
  TranslationRecord lower = Record(L"xyzzyq", kEnglish, kEnglish);
  EXPECT_EQ(LookUp(lower), services::kServiceNoTranslation);
  EXPECT_EQ(RequestsTo(std::string(kDefinitionPath) + "xyzzyq").size(), 1u) << "cached, no retry";
}

TEST_F(WiktionaryTest, SourceLanguagePicksItsSectionElseEverySectionIsShown) {
  server_.Route(std::string(kDefinitionPath) + "chat", Json(200, L"wiktionary_chat.json"));
  TranslationRecord french = Record(L"chat", kFrench, kEnglish);
  ASSERT_EQ(LookUp(french), services::kServiceOk);
  // A single section is shown without a language heading, unlike the lookup from German below.
  EXPECT_EQ(french.translation,
            L"<p><b>chat</b> <i>Noun</i></p><ol><li><a href=\"vxdp:cat\">cat</a>"
            L"<ul><li><i>Le chat dort.</i></li></ul></li></ol>");

  // Chinese texts of either script are Wiktionary's "zh".
  server_.Route(std::string(kDefinitionPath) + "%E7%8C%AB",
                Response::Text(200,
                               "{\"ja\":[{\"partOfSpeech\":\"Noun\",\"language\":\"Japanese\","
                               "\"definitions\":[{\"definition\":\"cat (ja)\"}]}],"
                               "\"zh\":[{\"partOfSpeech\":\"Noun\",\"language\":\"Chinese\","
                               "\"definitions\":[{\"definition\":\"cat (zh)\"}]}]}"));
  // The route's %E7%8C%AB is this character, U+732B, in UTF-8. The reply lists "ja" first, so a
  // script that simply took the first section would show "cat (ja)".
  TranslationRecord chinese = Record(L"\x732B", 12, kEnglish);
  ASSERT_EQ(LookUp(chinese), services::kServiceOk);
  EXPECT_EQ(chinese.translation, L"<p><b>\x732B</b> <i>Noun</i></p><ol><li>cat (zh)</li></ol>");

  // No section is picked for this source language, so the headings are what tells the sections
  // apart.
  TranslationRecord german = Record(L"chat", kGerman, kEnglish);
  ASSERT_EQ(LookUp(german), services::kServiceOk);
  EXPECT_NE(german.translation.find(L"<h4>French</h4>"), std::wstring::npos);
  EXPECT_NE(german.translation.find(L"<h4>Old French</h4>"), std::wstring::npos);
}

// Three encodings are covered: a space becomes an underscore, a slash becomes %2F so the title
// stays one path segment, and é becomes its two UTF-8 bytes. The routes are registered under the
// encoded form, so a title encoded otherwise would miss them.
TEST_F(WiktionaryTest, TitlesAreEncodedAndOtherTargetsSendNothing) {
  server_.Route(std::string(kDefinitionPath) + "ice_cream", Json(200, L"wiktionary_chat.json"));
  server_.Route(std::string(kDefinitionPath) + "AC%2FDC", Json(200, L"wiktionary_chat.json"));
  server_.Route(std::string(kDefinitionPath) + "%C3%A9t%C3%A9", Json(200, L"wiktionary_chat.json"));
  for (const wchar_t* text : {L"ice cream", L"AC/DC", L"\x00E9t\x00E9"}) {
    TranslationRecord record = Record(text, kFrench, kEnglish);
    EXPECT_EQ(LookUp(record), services::kServiceOk) << record.text.c_str();
  }
  // One request per text means that each title was found at the first attempt, without the
  // lower-case retry.
  EXPECT_EQ(server_.RequestCount(), 3u);

  // This title has not been fetched in this test, so the cache cannot hide a request: the
  // unchanged count shows that the target language is turned down before anything is sent.
  TranslationRecord record = Record(L"chat", kFrench, kGerman);
  EXPECT_EQ(LookUp(record), services::kServiceNoTranslation);
  EXPECT_EQ(server_.RequestCount(), 3u);
}

}  // namespace
}  // namespace runtime_tests
