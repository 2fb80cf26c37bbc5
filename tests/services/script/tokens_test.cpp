/*
 * Runs the token functions against pages served by a loopback server, with the time of day
 * supplied by the tests. SetUp points the page settings at that server, installs a clock that
 * reads g_now and empties the token caches. A test then routes the pages it needs, calls a
 * function, moves fields of g_now and calls again. The number of requests the server recorded
 * tells whether an answer came from the cache or from a new fetch.
 */
#include "services/script/tokens.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "tests/support/loopback_server.h"

namespace {

using testing_support::Response;

// The only time the token code sees in these tests. It stands still until a test changes a field,
// so expiry is checked without waiting.
SYSTEMTIME g_now;
void TestClock(SYSTEMTIME* now) { *now = g_now; }

class TokensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    // The base ends in "google." because the preferred domain is appended to it: "com" leads to
    // /google.com/ and "cn" to /google.cn/ on the same server.
    GetTokenPageSettings().googleSiteBase = server_.WideHost() + L"/google.";
    GetTokenPageSettings().yandexStartPage = server_.WideUrl("/yandex/");
    GetTokenPageSettings().baiduStartPage = server_.WideUrl("/baidu/");
    GetOptions().preferred_domain = L"com";
    g_now = {};
    g_now.wYear = 2024;
    g_now.wMonth = 5;
    g_now.wDay = 10;
    g_now.wHour = 13;
    SetTokenClock(&TestClock);
    // Every test starts at the same clock time, so a token or failure remembered from an earlier
    // test would still count as current without this.
    ResetTokenCaches();
  }
  void TearDown() override {
    SetTokenClock(nullptr);
    ResetTokenCaches();
    server_.Stop();
  }
  // Compares the whole recorded path and ignores the method, so a HEAD and a GET of one page count
  // as two.
  size_t Fetches(const std::string& path) const {
    size_t count = 0;
    for (const auto& request : server_.Requests())
      if (request.path == path) ++count;
    return count;
  }

  testing_support::LoopbackServer server_;
};

TEST_F(TokensTest, GoogleTokenIsFetchedOncePerUtcHour) {
  const std::string page = "/google.com/translate_a/element.js";
  server_.Route(page, Response::Text(200, "c._ctkk='440.123';x='';"));
  EXPECT_EQ(GetGoogleToken(false), L"440.123");
  g_now.wMinute = 59;
  EXPECT_EQ(GetGoogleToken(false), L"440.123");
  EXPECT_EQ(Fetches(page), 1u);

  server_.Route(page, Response::Text(200, "_ctkk='441.7';"));
  // Only a minute has passed since 13:59, but the clock hour has changed. The token expires with
  // the hour and not after sixty minutes of age.
  g_now.wHour = 14;
  g_now.wMinute = 0;
  EXPECT_EQ(GetGoogleToken(false), L"441.7");
  EXPECT_EQ(Fetches(page), 2u);

  // The same hour of the next day is another hour.
  g_now.wDay = 11;
  EXPECT_EQ(GetGoogleToken(false), L"441.7");
  EXPECT_EQ(Fetches(page), 3u);

  // The options window asks for a fresh one within the hour.
  EXPECT_EQ(GetGoogleToken(true), L"441.7");
  EXPECT_EQ(Fetches(page), 4u);
}

TEST_F(TokensTest, GoogleTokenFallsBackToTheRootPageAndRetriesWhileEmpty) {
  // Answers with status 200 but holds no token, so it is the missing token, not an HTTP error,
  // that sends the search on to the root page.
  server_.Route("/google.com/translate_a/element.js", Response::Text(200, "nothing here"));
  server_.Route("/google.com/", Response::Text(200, "<script>TKK='12.34';</script>"));
  EXPECT_EQ(GetGoogleToken(false), L"12.34");

  // A domain whose pages carry no token gives nothing; a load a minute
  // later tries again, and the options window's request always does.
  GetOptions().preferred_domain = L"cn";
  // 12.34 was obtained within this same hour, so the call passes true to ask for a fetch
  // regardless.
  EXPECT_EQ(GetGoogleToken(true), L"");
  g_now.wMinute = 1;
  EXPECT_EQ(GetGoogleToken(false), L"");
  EXPECT_EQ(GetGoogleToken(true), L"");
  // One fetch is the forced call at 13:00, the other two are the plain and the forced call at
  // 13:01. An empty result is therefore not kept for the hour as a token is.
  EXPECT_EQ(Fetches("/google.cn/translate_a/element.js"), 3u);
  GetOptions().preferred_domain = L"com";
}

// A slow or blocked token page would hold up every script load in turn.
TEST_F(TokensTest, AFailedFetchIsNotRepeatedWithinAMinute) {
  const std::string page = "/google.com/translate_a/element.js";
  server_.Route(page, Response::Text(500, "blocked"));
  server_.Route("/google.com/", Response::Text(500, "blocked"));
  server_.Route("/yandex/", Response::Text(500, "blocked"));
  g_now.wSecond = 10;
  EXPECT_EQ(GetGoogleToken(false), L"");
  EXPECT_EQ(GetYandexAppId(), L"");
  g_now.wSecond = 59;
  g_now.wMinute = 0;
  EXPECT_EQ(GetGoogleToken(false), L"");
  EXPECT_EQ(GetYandexAppId(), L"");
  // 13:01:09 is 59 seconds after the failure at 13:00:10. The minute field differs, yet no retry
  // is due, so elapsed time has to be compared.
  g_now.wMinute = 1;
  g_now.wSecond = 9;
  EXPECT_EQ(GetGoogleToken(false), L"");
  EXPECT_EQ(Fetches(page), 1u);
  EXPECT_EQ(Fetches("/google.com/"), 1u);
  EXPECT_EQ(Fetches("/yandex/"), 1u);

  // A minute after the failure the next load tries again.
  g_now.wSecond = 10;
  server_.Route(page, Response::Text(200, "_ctkk='5.6';"));
  EXPECT_EQ(GetGoogleToken(false), L"5.6");
  EXPECT_EQ(GetYandexAppId(), L"");
  EXPECT_EQ(Fetches(page), 2u);
  EXPECT_EQ(Fetches("/yandex/"), 2u);
}

// The id is split at the dots, each piece is reversed in place and empty pieces drop out:
// "abc.def..g" becomes "cba.fed.g".
TEST_F(TokensTest, YandexIdIsReversedPieceByPieceAndKeptOnFailure) {
  server_.Route("/yandex/", Response::Text(200, "var config = {SID: 'abc.def..g', x: 1};"));
  EXPECT_EQ(GetYandexAppId(), L"cba.fed.g");
  EXPECT_EQ(server_.LastRequest().Header("Accept-Encoding"), "gzip, deflate");

  server_.Route("/yandex/", Response::Text(500, "down"));
  g_now.wHour = 15;
  EXPECT_EQ(GetYandexAppId(), L"cba.fed.g");
  // The second request shows that a refresh was tried at 15:00 and failed, and that the earlier id
  // was returned all the same.
  EXPECT_EQ(Fetches("/yandex/"), 2u);
}

TEST_F(TokensTest, YandexPageParsing) {
  EXPECT_EQ(ParseYandexAppId("SID: 'abc.def'"), L"cba.fed");
  EXPECT_EQ(ParseYandexAppId("SID:''"), L"");
  EXPECT_EQ(ParseYandexAppId("SID: 'unterminated"), L"");
  EXPECT_EQ(ParseYandexAppId("no id"), L"");
}

TEST_F(TokensTest, BaiduTokensCarryTheCookieOfTheFirstPage) {
  server_.Route("/baidu/", [](const testing_support::RecordedRequest& request) {
    if (request.method == "HEAD") {
      return Response::Text(200, "")
          .With("Set-Cookie", "OTHER=1; path=/")
          .With("Set-Cookie", "BAIDUID=AB12:FG=1; expires=never; path=/");
    }
    // The exact comparison means that the request may carry neither the OTHER cookie nor
    // attributes such as path, just the one name and value.
    if (request.Header("Cookie") != "BAIDUID=AB12:FG=1") return Response::Text(403, "no cookie");
    return Response::Text(200,
                          "window.common = {token: 'tok42', systime: 1}; gtk = '320305.131321';");
  });
  EXPECT_EQ(GetBaiduTokens(), L"tok42|320305.131321|BAIDUID=AB12:FG=1");
  EXPECT_EQ(GetBaiduTokens(), L"tok42|320305.131321|BAIDUID=AB12:FG=1");
  // One HEAD for the cookie and one GET for the page, both from the first call. The second call
  // adds no request.
  EXPECT_EQ(Fetches("/baidu/"), 2u);
}

TEST_F(TokensTest, BaiduCookieSearch) {
  // The name matches in any case, the result keeps the spelling received, and everything from the
  // semicolon on is cut off.
  EXPECT_EQ(FindBaiduCookie({L"A=1; path=/", L"baiduid=x; path=/"}), L"baiduid=x");
  EXPECT_EQ(FindBaiduCookie({L"A=1", L"B=2"}), L"");
}

}  // namespace
