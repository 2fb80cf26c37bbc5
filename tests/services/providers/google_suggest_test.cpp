/*
 * Checks search completions from the request path to the parsed list. The plain tests call the
 * path builder and the reply parser directly, while the fixture runs whole fetches against a
 * loopback server. That server must be running before the endpoints are pointed at it. The
 * language pack is shared by the process, so it is loaded for each test and cleared afterwards.
 */
#include "services/providers/google_suggest.h"

#include <gtest/gtest.h>

#include "foundation/locale/language_pack.h"
#include "tests/services/providers/provider_test_util.h"

namespace {

using testing_support::Response;

// Text becomes UTF-8 first, then each byte outside the set becomes % and two capital hex digits:
// U+0434 is the bytes D0 B4 and gives %D0%B4. A blank becomes %20, not a plus sign.
TEST(SuggestPathTest, EncodesEverythingButLettersDigitsAndTheElevenMarks) {
  struct Case {
    std::wstring text;
    std::wstring query;
  } cases[] = {
      {L"two words", L"two%20words"},
      {L"!()*,-./:_~", L"!()*,-./:_~"},
      {L"a+b&c=d?e#f'g", L"a%2Bb%26c%3Dd%3Fe%23f%27g"},
      {L"\x0434\x043E", L"%D0%B4%D0%BE"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    std::wstring path;
    ASSERT_TRUE(BuildSuggestPath(c.text, path));
    EXPECT_EQ(L"/complete/search?client=firefox&q=" + c.query, path);
  }
}

TEST(SuggestReplyTest, TakesTheStringsOfTheSecondElement) {
  struct Case {
    const wchar_t* reply;
    // Strings kept: in the first case the number 7 is passed over and its three neighbours stay. A
    // reply of another shape leaves the list empty.
    size_t count;
  } cases[] = {
      {LR"(["wor",["word","world",7,"worm"]])", 3},
      {LR"([])", 0},
      {LR"(["wor","word"])", 0},
      {LR"({"1":["word"]})", 0},
      {L"not json", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reply);
    controls::SuggestionList list;
    ParseSuggestReply(c.reply, list);
    EXPECT_EQ(c.count, list.size());
  }
  controls::SuggestionList list;
  ParseSuggestReply(LR"(["wor",["word","world",7,"worm"]])", list);
  ASSERT_EQ(3u, list.size());
  EXPECT_EQ(L"word", list[0].text);
  EXPECT_EQ(L"worm", list[2].text);
  EXPECT_EQ(nullptr, list[2].icon);
}

class GoogleSuggestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    endpoints_ = std::make_unique<provider_testing::EndpointsOnServer>(server_);
    // This code leads the Accept-Language header that the fetch test expects.
    ASSERT_TRUE(GetLanguagePack().Parse(LR"({"LanguageCode":"de"})"));
  }
  void TearDown() override {
    GetLanguagePack().Clear();
    endpoints_.reset();
  }

  testing_support::LoopbackServer server_;
  std::unique_ptr<provider_testing::EndpointsOnServer> endpoints_;
};

TEST_F(GoogleSuggestTest, AsksWithTheInterfaceLanguageAndAppendsTheCompletions) {
  server_.Route("/complete/search",
                Response::Text(200, R"(["new y",["new york","new year"]])", "text/javascript"));
  // The entry already present shows that completions go behind it: 1 + 2 = 3.
  controls::SuggestionList list{{L"kept", nullptr}};
  common::GoogleSuggest provider;
  EXPECT_TRUE(provider.GetSuggestions(L"new y", 0, list));
  ASSERT_EQ(3u, list.size());
  EXPECT_EQ(L"kept", list[0].text);
  EXPECT_EQ(L"new year", list[2].text);

  ASSERT_EQ(1u, server_.RequestCount());
  const auto request = server_.LastRequest();
  EXPECT_EQ("GET", request.method);
  EXPECT_EQ("/complete/search?client=firefox&q=new%20y", request.path);
  EXPECT_EQ("de;q=0.8,en-US;q=0.6,en;q=0.4", request.Header("Accept-Language"));
  EXPECT_EQ("utf-8", request.Header("Accept-Charset"));

  // The same text again is answered by the response cache.
  controls::SuggestionList again;
  // This enters by another function than the provider's, so the cache has to serve both.
  EXPECT_TRUE(FetchWebSuggestions(L"new y", again));
  EXPECT_EQ(2u, again.size());
  EXPECT_EQ(1u, server_.RequestCount());
}

TEST_F(GoogleSuggestTest, AnEmptyOrFailedAnswerGivesFalse) {
  server_.Route("/complete/search", [](const testing_support::RecordedRequest& r) {
    if (r.path.ends_with("q=empty")) return Response::Text(200, R"(["empty",[]])");
    // The body would parse to one completion, so the status alone makes this answer fail.
    return Response::Text(503, R"(["down",["down"]])");
  });
  common::GoogleSuggest provider;
  controls::SuggestionList list;
  EXPECT_FALSE(provider.GetSuggestions(L"empty", 0, list));
  EXPECT_FALSE(provider.GetSuggestions(L"down", 0, list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(2u, server_.RequestCount());
}

}  // namespace
