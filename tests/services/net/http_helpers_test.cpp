/*
 * Runs the HTTP helpers against a loopback server and the URL functions against tables of expected
 * results. The fixture's /count route numbers its answers, so a repeated number means the cache
 * replied and a new one means the server was asked. The response cache and the proxy settings are
 * shared by the process, so the fixture resets both before its tests and empties the cache again
 * afterwards. Several failing calls reuse an output that still holds an earlier result, which
 * shows that failure empties it.
 */
#include "services/net/http_helpers.h"

#include <gtest/gtest.h>

#include "foundation/text/encoding.h"
#include "services/net/proxy.h"
#include "services/net/response_cache.h"
#include "services/net/url.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::MultipartPart;
using testing_support::RecordedRequest;
using testing_support::Response;

std::string Text(const ByteArray& bytes) { return std::string(bytes.begin(), bytes.end()); }

class HttpHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProxySettings(ProxySettings());
    GetResponseCache().Clear();
    ASSERT_TRUE(server_.Start());
    // The request body is echoed after the number. A GET has none, so its answer ends in a space,
    // as in "answer 1 ".
    server_.Route("/count", [this](const RecordedRequest& request) {
      return Response::Text(200, "answer " + std::to_string(++answers_) + " " + request.body);
    });
  }
  void TearDown() override { GetResponseCache().Clear(); }
  LoopbackServer server_;
  // Atomic because the route runs on the server's side while the test thread is blocked in its
  // request.
  std::atomic<int> answers_{0};
};

TEST_F(HttpHelpersTest, AnswersARepeatedGetFromTheCache) {
  ByteArray out;
  ASSERT_TRUE(HttpRequestCached(L"/count", server_.WideHost(), L"", out, kHttpUsePool));
  EXPECT_EQ(Text(out), "answer 1 ");
  ASSERT_TRUE(HttpRequestCached(L"/count", server_.WideHost(), L"", out, kHttpUsePool));
  EXPECT_EQ(Text(out), "answer 1 ");
  EXPECT_EQ(server_.RequestCount(), 1u);
  // Other headers are another request.
  ASSERT_TRUE(HttpRequestCached(L"/count", server_.WideHost(), L"A: b", out, 0));
  EXPECT_EQ(Text(out), "answer 2 ");
  // Bypassing neither reads nor refreshes the cache.
  ASSERT_TRUE(HttpRequestCached(L"/count", server_.WideHost(), L"", out, kHttpBypassCache));
  EXPECT_EQ(Text(out), "answer 3 ");
  // The entry stored by the first call still answers, although that call asked for the pool and
  // this one does not, so the pool flag is no part of the key. The three requests counted below
  // are the first one, the one with a header and the bypassing one.
  ASSERT_TRUE(HttpRequestCached(L"/count", server_.WideHost(), L"", out, 0));
  EXPECT_EQ(Text(out), "answer 1 ");
  EXPECT_EQ(server_.RequestCount(), 3u);
}

TEST_F(HttpHelpersTest, KeysPostsByTheirBodies) {
  ByteArray out;
  // The slash is on the host here and on the path in the third call. That call still gets answer
  // 1, so the key does not depend on which side carries it.
  ASSERT_TRUE(HttpPostBytes(L"count", server_.WideHost() + L"/", L"", L"q=one", out));
  EXPECT_EQ(Text(out), "answer 1 q=one");
  ASSERT_TRUE(HttpPostBytes(L"/count", server_.WideHost(), L"", L"q=two", out));
  EXPECT_EQ(Text(out), "answer 2 q=two");
  ASSERT_TRUE(HttpPostBytes(L"/count", server_.WideHost(), L"", L"q=one", out));
  EXPECT_EQ(Text(out), "answer 1 q=one");
  std::wstring text;
  // The numbers go on from the two posts above, as every request that reaches the server takes the
  // next one.
  ASSERT_TRUE(HttpPostTextUtf8(L"/count", server_.WideHost(), L"", ByteArray{'q'}, text));
  EXPECT_EQ(text, L"answer 3 q");
  ASSERT_TRUE(HttpPostTextUtf8(L"/count", server_.WideHost(), L"", ByteArray{'q'}, text));
  EXPECT_EQ(text, L"answer 4 q");  // never cached
  EXPECT_EQ(server_.LastRequest().method, "POST");
}

TEST_F(HttpHelpersTest, NeverCachesRequestsWithAnOverlongKey) {
  // host + path + headers: 51200 characters may be cached, 51201 never.
  const std::wstring host = server_.WideHost();
  const std::wstring path = L"/count";
  for (size_t total : {size_t(51200), size_t(51201)}) {
    // Without this the entry stored in the 51200 round would still be counted in the 51201 round.
    GetResponseCache().Clear();
    // The filler makes up the exact total, whatever the length of the host with its port; the 3 is
    // the length of "X: ". If host and path took 28 characters, the first round would need 51200 -
    // 28 - 3 = 51169 letters.
    std::wstring headers = L"X: " + std::wstring(total - host.size() - path.size() - 3, L'h');
    ByteArray out;
    ASSERT_TRUE(HttpRequestCached(path, host, headers, out, 0));
    // The request itself succeeds in both rounds; only the storing differs.
    EXPECT_EQ(GetResponseCache().GetCount(), total == 51200 ? 1u : 0u) << total;
  }
}

TEST_F(HttpHelpersTest, AcceptsOnly200AndA404WithABody) {
  server_.Route("/missing", Response::Text(404, "no such word"));
  server_.Route("/empty", Response::Text(404, ""));
  server_.Route("/error", Response::Text(500, "broken"));
  ByteArray out;
  EXPECT_TRUE(HttpRequestCached(L"/missing", server_.WideHost(), L"", out, 0));
  EXPECT_EQ(Text(out), "no such word");
  // The 404 with a body is stored like a normal answer.
  EXPECT_EQ(GetResponseCache().GetCount(), 1u);
  // Here out still holds "no such word", so the check after this call proves that a refused answer
  // clears it.
  EXPECT_FALSE(HttpRequestCached(L"/empty", server_.WideHost(), L"", out, 0));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(HttpRequestCached(L"/error", server_.WideHost(), L"", out, 0));
  EXPECT_TRUE(out.empty());
  // Nothing listens there any more.
  LoopbackServer gone;
  // Borrowing the port of a server that has just stopped avoids a fixed number that another
  // program might be using.
  ASSERT_TRUE(gone.Start());
  std::wstring host = gone.WideHost();
  gone.Stop();
  EXPECT_FALSE(HttpRequestCached(L"/", host, L"", out, kHttpBypassCache));
}

TEST_F(HttpHelpersTest, DecodesTextFromTheCodePage) {
  server_.Route("/cp1251", Response::Text(200, "\xCF\xF0\xE8\xE2\xE5\xF2"));
  server_.Route("/utf8", Response::Text(200, "caf\xC3\xA9"));
  std::wstring text;
  // Each of the six bytes becomes one character under code page 1251, for example 0xCF becomes
  // U+041F. Read as UTF-8 the bytes would not give this text.
  ASSERT_TRUE(HttpGetText(L"/cp1251", server_.WideHost(), L"", text, 1251, 0));
  EXPECT_EQ(text, L"\x041F\x0440\x0438\x0432\x0435\x0442");
  // The port of the URL is kept.
  ASSERT_TRUE(HttpGetTextByUrl(L"", server_.WideUrl("/utf8?x=1"), text));
  // No code page was passed, and the two bytes C3 A9 became the one character U+00E9, so this
  // helper reads the answer as UTF-8.
  EXPECT_EQ(text, L"caf\x00E9");
  EXPECT_EQ(server_.LastRequest().path, "/utf8?x=1");
  EXPECT_FALSE(HttpGetTextByUrl(L"", L"not a url", text));
  EXPECT_TRUE(text.empty());
}

TEST_F(HttpHelpersTest, UploadsMultipartFormsWithFilesOnlyWhenAsked) {
  testing_support::TempFolder folder;
  std::wstring file = folder.Child(L"shot.png");
  // The explicit length keeps the zero byte and what follows it: 4 bytes up to the G, then 2, 1
  // and 4 make 11. A plain literal would end at the zero.
  ASSERT_TRUE(testing_support::WriteFileBytes(file, std::string("\x89PNG\r\n\0data", 11)));
  server_.Route("/parse/image", Response::Text(200, "{\"ok\":true}"));
  MultipartFields fields;
  fields["language"] = L"rus \x00E9";
  fields["note"] = file;  // a text that names a file stays a text
  // Only this wrapper makes the field an upload; the same path assigned as a string above is sent
  // as text.
  fields["file"] = MultipartField::File(file);
  ByteArray out;
  ASSERT_TRUE(HttpPostMultipart(fields, server_.WideUrl("/parse/image"), out));
  EXPECT_EQ(Text(out), "{\"ok\":true}");

  RecordedRequest request = server_.LastRequest();
  std::vector<MultipartPart> parts;
  ASSERT_TRUE(testing_support::ParseMultipart(request, parts));
  // The parts arrive in the order of their names, file, language, note, and not in the order in
  // which they were added.
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0].name, "file");
  // Only the last component of the path is sent as the file name.
  EXPECT_EQ(parts[0].filename, "shot.png");
  EXPECT_EQ(parts[0].contentType, "application/octet-stream");
  EXPECT_EQ(parts[0].data, std::string("\x89PNG\r\n\0data", 11));
  EXPECT_EQ(parts[1].name, "language");
  EXPECT_EQ(parts[1].data, "rus \xC3\xA9");
  EXPECT_EQ(parts[2].name, "note");
  EXPECT_FALSE(parts[2].hasFilename);
  EXPECT_EQ(parts[2].data, ToUtf8(file));
  EXPECT_EQ(request.Header("Content-Length"), std::to_string(request.body.size()));

  // The multipart helper refuses even another 2xx status, and the JSON left in out by the first
  // call must go.
  server_.Route("/parse/image", Response::Text(201, "created"));
  EXPECT_FALSE(HttpPostMultipart(fields, server_.WideUrl("/parse/image"), out));
  EXPECT_TRUE(out.empty());
}

TEST(UrlTest, BuildsRequestUrls) {
  struct Case {
    const wchar_t* host;
    const wchar_t* path;
    const wchar_t* url;
  } cases[] = {
      {L"https://api.example.test/", L"/v1/x", L"https://api.example.test/v1/x"},
      {L"example.test", L"a?b=c", L"http://example.test/a?b=c"},
      {L"example.test\\", L"\\a", L"http://example.test/a"},
      {L"http://h//", L"//p", L"http://h///p"},  // only one separator is dropped each side
  };
  for (const Case& c : cases) {
    std::wstring url;
    BuildRequestUrl(c.host, url, c.path);
    EXPECT_EQ(url, c.url);
  }
}

TEST(UrlTest, SplitsUrls) {
  std::wstring host, path;
  bool isHttps = false;
  unsigned port = 0;
  // The host keeps its letter case, and the path keeps both the query and the fragment.
  ASSERT_TRUE(CrackUrl(L"https://Api.Example.test:8443/v1/x?y=1#z", host, path, isHttps, port));
  EXPECT_EQ(host, L"Api.Example.test");
  EXPECT_EQ(path, L"/v1/x?y=1#z");
  EXPECT_TRUE(isHttps);
  EXPECT_EQ(port, 8443u);
  ASSERT_TRUE(CrackUrl(L"http://h/", host, path, isHttps));
  // The first call left this true, so the check shows that the flag is written for plain HTTP too.
  EXPECT_FALSE(isHttps);
  EXPECT_FALSE(CrackUrl(L"no scheme", host, path, isHttps));
}

TEST(UrlTest, EncodesByMode) {
  struct Case {
    std::string in;
    bool form;
    std::string out;
  } cases[] = {
      {"a b'c", true, "a+b'c"},
      {"a b'c", false, "a%20b%27c"},
      {"x,y/z:w", true, "x%2Cy%2Fz%3Aw"},
      {"x,y/z:w", false, "x,y/z:w"},
      {"!()*-._~&=+", false, "!()*-._~%26%3D%2B"},
      {std::string("\x00\x1F\x7F\xC3\xA9", 5), true, "%00%1F%7F%C3%A9"},
  };
  // Form mode turns a space into a plus, keeps the apostrophe and escapes comma, slash and colon;
  // the other mode does the reverse and writes the space as %20. Escaping works byte by byte, so
  // C3 A9 becomes %C3%A9. The last input needs its length of 5 because it starts with a zero byte.
  for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.in, c.form), c.out) << c.in;
}

}  // namespace
