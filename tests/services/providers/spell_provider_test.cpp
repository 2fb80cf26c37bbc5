/*
 * Checks the spelling provider, which sends text to a service on a worker and posts a message to a
 * window when it is done. Most tests set a reply on the loopback server, run one check to its
 * notice and read the findings from the provider. The results are read after both the notice and
 * Wait, when the worker no longer touches them. The last test feeds the reply parser directly with
 * malformed findings.
 */
#include "services/providers/spell_provider.h"

#include <gtest/gtest.h>

#include "foundation/window_messages.h"
#include "tests/services/providers/provider_test_util.h"

namespace {

using provider_testing::EndpointsOnServer;
using testing_support::LoopbackServer;
using testing_support::Response;

constexpr char kCheckPath[] = "/services/spellservice.json/checkText";

class SpellProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    endpoints_ = std::make_unique<EndpointsOnServer>(server_);
    // A message-only window: it is never shown but has a queue for the end notice.
    window_ =
        ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window_);
  }
  void TearDown() override {
    // The provider goes first, because its destructor waits for a running check that still uses
    // the window and the endpoints.
    provider_.reset();
    ::DestroyWindow(window_);
    endpoints_.reset();
  }

  // Runs one check to its end notice.
  void CheckAndWait(const std::wstring& text) {
    // The notice alone does not prove that the worker has ended, and a Check made while one runs
    // is ignored. Waiting for both lets a test call this several times in a row.
    provider_->Check(window_, text);
    ASSERT_TRUE(provider_testing::WaitForPosted(window_, WM_SPELL_CHECKED));
    ASSERT_TRUE(provider_->Wait(10000));
  }

  LoopbackServer server_;
  std::unique_ptr<EndpointsOnServer> endpoints_;
  std::unique_ptr<common::SpellProvider> provider_ =
      std::make_unique<common::SpellYandexProvider>();
  HWND window_ = nullptr;
};

TEST_F(SpellProviderTest, SendsTheFormAndKeepsFindingsWithSuggestions) {
  // The second finding has an empty list of suggestions and the third has none at all, so just the
  // first is kept.
  server_.Route(
      kCheckPath,
      Response::Text(200,
                     R"([{"code":1,"pos":2,"row":0,"col":2,"len":1,"word":"b","s":["be","by"]},)"
                     R"({"pos":0,"len":1,"s":[]},{"pos":0,"len":1}])",
                     "application/json"));
  // The line break shrinks to a single \r before sending. Positions in the reply count in that
  // shorter text: "b" is at 2 there, though at 3 in the text passed in.
  CheckAndWait(L"a\r\nb");

  ASSERT_EQ(1u, server_.RequestCount());
  const auto request = server_.LastRequest();
  EXPECT_EQ("POST", request.method);
  EXPECT_EQ("text=a%0Db", request.body);
  EXPECT_EQ("application/x-www-form-urlencoded", request.Header("Content-Type"));
  EXPECT_EQ("utf-8", request.Header("Accept-Charset"));
  EXPECT_EQ(L"a\rb", provider_->text());

  const auto& errors = provider_->results();
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ(2, errors[0]->start);
  EXPECT_EQ(3, errors[0]->end);
  EXPECT_TRUE(errors[0]->hasSuggestions);
  EXPECT_EQ((std::vector<std::wstring>{L"be", L"by"}), errors[0]->suggestions);
}

TEST_F(SpellProviderTest, NonAsciiTextGoesAsUtf8AndSuggestionsComeBackDecoded) {
  server_.Route(
      kCheckPath,
      Response::Text(200, "[{\"pos\":0,\"len\":4,\"s\":[\"\xD0\xBC\xD0\xB8\xD1\x80\"]}]"));
  // The plus, ampersand and equals signs have a meaning in a form and must arrive as plain text.
  CheckAndWait(L"\x043C\x0438\x0440\x0440 +&=");
  // Drops the five characters of "text=" and decodes the rest.
  EXPECT_EQ("\xD0\xBC\xD0\xB8\xD1\x80\xD1\x80 +&=",
            provider_testing::FormDecode(server_.LastRequest().body.substr(5)));
  ASSERT_EQ(1u, provider_->results().size());
  EXPECT_EQ(L"\x043C\x0438\x0440", provider_->results()[0]->suggestions.at(0));
}

TEST_F(SpellProviderTest, EveryFailureStillEndsWithTheNoticeAndNoResults) {
  server_.Route(kCheckPath, [](const testing_support::RecordedRequest& r) {
    if (r.body == "text=empty") return Response::Text(200, "[]");
    if (r.body == "text=object") return Response::Text(200, R"({"pos":0,"len":1,"s":["x"]})");
    if (r.body == "text=garbage") return Response::Text(200, "<html>");
    // The body is a valid finding, so it is the status that must discard it.
    return Response::Text(500, R"([{"pos":0,"len":1,"s":["x"]}])");
  });
  for (const wchar_t* text : {L"empty", L"object", L"garbage", L"failed"}) {
    SCOPED_TRACE(testing::Message() << text);
    CheckAndWait(text);
    EXPECT_TRUE(provider_->results().empty());
  }
  EXPECT_EQ(4u, server_.RequestCount());

  // Offline the notice still comes, but the request count stays at 4.
  EndpointsOnServer::SetOnline(false);
  CheckAndWait(L"offline");
  EXPECT_EQ(4u, server_.RequestCount());
}

TEST_F(SpellProviderTest, NothingStartsWithoutTextOrWindow) {
  provider_->Check(window_, L"");
  EXPECT_FALSE(provider_->IsChecking());
  // A window destroyed at once gives a handle that was real but no longer names a window.
  HWND gone =
      ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ::DestroyWindow(gone);
  provider_->Check(gone, L"word");
  EXPECT_FALSE(provider_->IsChecking());
  ::Sleep(200);
  // The pause before this gives a check started by mistake time to send its request or post its
  // notice.
  EXPECT_FALSE(provider_testing::TakePosted(window_, WM_SPELL_CHECKED));
  EXPECT_EQ(0u, server_.RequestCount());
}

TEST_F(SpellProviderTest, ASecondCheckWhileOneRunsIsIgnored) {
  Response slow = Response::Text(200, R"([{"pos":0,"len":3,"s":["one"]}])");
  // Long enough for the second call to arrive while the first check is still waiting for its
  // answer.
  slow.delayMs = 600;
  server_.Route(kCheckPath, slow);
  provider_->Check(window_, L"onw");
  provider_->Check(window_, L"two");
  ASSERT_TRUE(provider_testing::WaitForPosted(window_, WM_SPELL_CHECKED));
  ASSERT_TRUE(provider_->Wait(10000));
  EXPECT_EQ(1u, server_.RequestCount());
  EXPECT_EQ(L"onw", provider_->text());
  EXPECT_EQ(1u, provider_->results().size());
}

TEST_F(SpellProviderTest, DestroyingWaitsForTheRunningCheck) {
  Response slow = Response::Text(200, "[]");
  slow.delayMs = 500;
  server_.Route(kCheckPath, slow);
  provider_->Check(window_, L"word");
  // Follows the start at once. The request is on record afterwards, so the destructor let the
  // check run instead of dropping it.
  provider_.reset();
  EXPECT_EQ(1u, server_.RequestCount());
}

// The text is 10 characters long. A finding at 8 with length 3 would end at 11 and is dropped,
// while 6 + 4 = 10 just fits. The two largest int values would overflow when added, so the range
// test must not rely on a plain int sum. In the last finding the suggestions that are not strings
// are left out and the finding stays.
TEST(SpellReplyTest, KeepsOnlyWellFormedFindingsInsideTheText) {
  common::SpellErrorList errors;
  common::ParseSpellReply(
      LR"([
      "text", 5, null,
      {"pos":0,"len":2,"s":["ab"]},
      {"pos":"1","len":2,"s":["x"]},
      {"pos":1,"len":2,"s":"x"},
      {"pos":-1,"len":2,"s":["x"]},
      {"pos":3,"len":-1,"s":["x"]},
      {"pos":8,"len":3,"s":["x"]},
      {"pos":2147483647,"len":2147483647,"s":["x"]},
      {"pos":6,"len":4,"s":[1,"tail",true]}])",
      10, errors);
  ASSERT_EQ(2u, errors.size());
  EXPECT_EQ(0, errors[0]->start);
  EXPECT_EQ(2, errors[0]->end);
  EXPECT_EQ(6, errors[1]->start);
  EXPECT_EQ(10, errors[1]->end);
  EXPECT_EQ(std::vector<std::wstring>{L"tail"}, errors[1]->suggestions);

  // Both ends of a range count as inside it.
  EXPECT_EQ(errors[0], common::FindSpellErrorAt(errors, 2, 9));
  EXPECT_EQ(errors[1], common::FindSpellErrorAt(errors, 4, 10));
  // Both 3 and 5 lie in the gap between the ranges, which end at 2 and begin at 6.
  EXPECT_EQ(nullptr, common::FindSpellErrorAt(errors, 3, 5));
  common::ClearSpellErrors(errors);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
