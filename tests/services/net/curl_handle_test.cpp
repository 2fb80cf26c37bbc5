/*
 * Runs CurlHandle against a server inside the test process and checks both ends: what the client
 * reports and what the server recorded. Each test gets a fresh server and default proxy settings.
 * Without a delegate, Perform blocks until the transfer ends and its result tells how it went.
 * With one, Perform only starts the transfer, and the result arrives through OnComplete on another
 * thread, so those tests wait on an event before they look at it.
 */
#include "services/net/curl_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "services/net/proxy.h"
#include "tests/support/loopback_server.h"

namespace net {
namespace {

using testing_support::GzipBytes;
using testing_support::LoopbackServer;
using testing_support::RawDeflateBytes;
using testing_support::RecordedRequest;
using testing_support::Response;
using testing_support::ZlibBytes;

// Copies byte by byte, so bodies with zero bytes or compressed data compare in full.
std::string BodyOf(const CurlHandle& handle) {
  ByteArray bytes;
  handle.GetResponseBody(bytes);
  return std::string(bytes.begin(), bytes.end());
}

class CurlHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Proxy settings are shared by all transfers, so one left behind by an earlier test could
    // divert requests from the loopback server.
    SetProxySettings(ProxySettings());
    ASSERT_TRUE(server_.Start());
  }
  // Describes a GET that blocks for at most ten seconds; tests change single fields for anything
  // else.
  HttpRequestParams Params(const std::string& path, const std::wstring& headers = L"") {
    return HttpRequestParams(server_.WideUrl(path), headers, 10000, nullptr, 0, nullptr);
  }
  LoopbackServer server_;
};

TEST_F(CurlHandleTest, SendsEachRequestKindAsRecorded) {
  server_.Route("/echo", [](const RecordedRequest& request) {
    return Response::Text(200, request.method + ":" + request.body);
  });
  CurlHandle handle;
  // The header text holds a blank line in the middle and ends in a bare line feed; both headers
  // must still arrive.
  ASSERT_TRUE(handle.Perform(Params("/echo?q=1", L"X-One: 1\r\n\r\nX-Two: two words\n")));
  EXPECT_EQ(handle.GetResponseCode(), 200u);
  EXPECT_EQ(BodyOf(handle), "GET:");

  std::string body = "a=1&b=\xC3\xA9";
  HttpRequestParams post = Params("/echo");
  // The parameters hold a bare pointer, so the string has to live until Perform returns. Setting a
  // body is also what turns the request into a POST.
  post.body = body.data();
  post.bodySize = static_cast<uint32_t>(body.size());
  ASSERT_TRUE(handle.Perform(post));
  EXPECT_EQ(BodyOf(handle), "POST:" + body);

  HttpRequestParams head = Params("/echo");
  head.headOnly = true;
  ASSERT_TRUE(handle.Perform(head));
  // The route answers every method with text, but a HEAD reply carries no body, so nothing may be
  // left from the POST before it.
  EXPECT_EQ(BodyOf(handle), "");

  std::vector<RecordedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/echo?q=1");
  EXPECT_EQ(requests[0].Header("X-One"), "1");
  EXPECT_EQ(requests[0].Header("X-Two"), "two words");
  EXPECT_EQ(requests[0].Header("User-Agent"),
            "Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/75.0.3770.100");
  // libcurl can add "Expect: 100-continue" to a POST and then wait for the server's go-ahead
  // before it sends the body; the request must go out without it.
  EXPECT_FALSE(requests[1].HasHeader("Expect"));
  // The length counts bytes, not characters: six ASCII bytes plus two for the accented letter make
  // 8.
  EXPECT_EQ(requests[1].Header("Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(requests[2].method, "HEAD");
}

// The result of Perform says whether a response arrived, not whether the server was content;
// callers have to look at the response code for that.
TEST_F(CurlHandleTest, AnErrorStatusIsNoTransferFailure) {
  server_.Route("/gone", Response::Text(503, "busy"));
  CurlHandle handle;
  ASSERT_TRUE(handle.Perform(Params("/gone")));
  EXPECT_EQ(handle.GetResponseCode(), 503u);
  EXPECT_EQ(BodyOf(handle), "busy");
}

// HTTP treats header names as equal whatever their case, but here each spelling has a list of its
// own, in order of arrival. A lookup replaces the contents of the vector, so the second one yields
// only "c=3". Blanks and tabs around a value are trimmed.
TEST_F(CurlHandleTest, KeepsRepeatedHeadersUnderTheirExactNames) {
  server_.Route("/c", Response::Text(200, "x")
                          .With("Set-Cookie", "a=1")
                          .With("Set-Cookie", "b=2")
                          .With("set-cookie", "c=3")
                          .With("X-Spaced", "  padded value \t"));
  CurlHandle handle;
  ASSERT_TRUE(handle.Perform(Params("/c")));
  std::vector<std::wstring> values;
  ASSERT_TRUE(handle.GetResponseHeader(L"Set-Cookie", values));
  EXPECT_EQ(values, (std::vector<std::wstring>{L"a=1", L"b=2"}));
  ASSERT_TRUE(handle.GetResponseHeader(L"set-cookie", values));
  EXPECT_EQ(values, (std::vector<std::wstring>{L"c=3"}));
  ASSERT_TRUE(handle.GetResponseHeader(L"X-Spaced", values));
  EXPECT_EQ(values, (std::vector<std::wstring>{L"padded value"}));
  EXPECT_FALSE(handle.GetResponseHeader(L"SET-COOKIE", values));
}

TEST_F(CurlHandleTest, FollowsRedirectsToTheLastBody) {
  server_.Route("/old", Response::Redirect("/new"));
  server_.Route("/new", Response::Text(200, "the new page"));
  CurlHandle handle;
  ASSERT_TRUE(handle.Perform(Params("/old")));
  EXPECT_EQ(handle.GetResponseCode(), 200u);
  EXPECT_EQ(BodyOf(handle), "the new page");
  std::vector<std::wstring> lengths;
  ASSERT_TRUE(handle.GetResponseHeader(L"Content-Length", lengths));
  EXPECT_EQ(lengths.size(), 1u);  // only the last response's headers are kept
  EXPECT_EQ(server_.RequestCount(), 2u);
}

TEST_F(CurlHandleTest, StopsAtTheTimeOutAndRunsWithoutOneAtZero) {
  Response slow = Response::Text(200, "late");
  // The reply comes after 700 ms, far beyond the first limit of 150 ms. The second run uses the
  // same handle, so a failed transfer must not spoil the next.
  slow.delayMs = 700;
  server_.Route("/slow", slow);
  CurlHandle handle;
  HttpRequestParams params = Params("/slow");
  params.timeout = 150;
  EXPECT_FALSE(handle.Perform(params));
  params.timeout = 0;
  ASSERT_TRUE(handle.Perform(params));
  EXPECT_EQ(BodyOf(handle), "late");
}

// Each name selects one format: "compress" takes zlib data and "deflate" takes raw deflate data
// without the zlib header. An unknown name is no error; the body is then handed over as received.
TEST_F(CurlHandleTest, DecodesCompressedBodiesByTheirExactEncoding) {
  const std::string text(3000, 'z');
  struct Case {
    const char* encoding;
    std::string body;
    std::string expected;
  } cases[] = {
      {"gzip", GzipBytes(text), text},
      {"x-gzip", GzipBytes(text), text},
      {"compress", ZlibBytes(text), text},
      {"deflate", RawDeflateBytes(text), text},
      {"GZIP", GzipBytes(text), GzipBytes(text)},  // names compare with their case
      {"br", GzipBytes(text), GzipBytes(text)},
  };
  CurlHandle handle;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    // Registering the path again replaces the reply of the previous case.
    server_.Route("/z", Response::Text(200, c.body).With("Content-Encoding", c.encoding));
    ASSERT_TRUE(handle.Perform(Params("/z")));
    EXPECT_EQ(BodyOf(handle), c.expected);
  }
}

TEST_F(CurlHandleTest, RefusesAContentLengthBeyondTheBodyLimit) {
  // The announced length is above the largest signed 32-bit value, 2147483647, though only four
  // bytes are sent.
  Response lying = Response::Text(200, "tiny").With("Content-Length", "3000000000");
  lying.framing = Response::Framing::kClose;
  server_.Route("/lie", lying);
  CurlHandle handle;
  EXPECT_FALSE(handle.Perform(Params("/lie")));
  HttpRequestParams head = Params("/lie");
  head.headOnly = true;
  EXPECT_TRUE(handle.Perform(head));  // a HEAD only reports the length
}

TEST_F(CurlHandleTest, KeepsCookiesOnAPooledHandle) {
  server_.Route("/login", Response::Text(200, "in").With("Set-Cookie", "session=42; Path=/"));
  server_.Route("/page", Response::Text(200, "page"));
  CurlHandle handle;
  HttpRequestParams params = Params("/login");
  params.useCookies = true;
  ASSERT_TRUE(handle.Perform(params));
  // The cookie's path "/" covers this page too, so the handle must send it back.
  params.url = server_.WideUrl("/page");
  ASSERT_TRUE(handle.Perform(params));
  EXPECT_EQ(server_.LastRequest().Header("Cookie"), "session=42");
}

TEST_F(CurlHandleTest, APooledHandleStartsEachTransferClean) {
  server_.Route("/any",
                [](const RecordedRequest& request) { return Response::Text(200, request.method); });
  std::string body = "payload";
  {
    // The scope ends the first handle before the second exists, which lets its pooled connection
    // be taken over. The single accepted connection checked at the end shows that this happened;
    // without reuse the test would say nothing about leftovers.
    CurlHandle first;
    HttpRequestParams post = Params("/any");
    post.body = body.data();
    post.bodySize = static_cast<uint32_t>(body.size());
    ASSERT_TRUE(first.Perform(post));
  }
  body.assign(body.size(), '#');  // the earlier POST's bytes are gone
  CurlHandle second;
  ASSERT_TRUE(second.Perform(Params("/any")));
  EXPECT_EQ(BodyOf(second), "GET");
  EXPECT_EQ(server_.LastRequest().body, "");
  EXPECT_EQ(server_.AcceptedConnections(), 1);
}

// Keeps the outcome of a transfer for the test thread. The plain fields are written before the
// event is set and may be read only after Wait succeeds; the progress counter changes while the
// transfer runs and is therefore atomic.
class UploadDelegate : public HttpDelegate {
 public:
  // A manual-reset event stays set, so each later Wait returns at once.
  UploadDelegate() : done_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~UploadDelegate() override { ::CloseHandle(done_); }
  void OnComplete(CurlHandle* handle) override {
    code_ = handle->GetResponseCode();
    ByteArray bytes;
    handle->GetResponseBody(bytes);
    body_.assign(bytes.begin(), bytes.end());
    ::SetEvent(done_);
  }
  void OnUploadProgress(CurlHandle*, int64_t sent, int64_t) override { sent_ = sent; }
  bool Wait(DWORD ms) { return ::WaitForSingleObject(done_, ms) == WAIT_OBJECT_0; }
  uint32_t code_ = 0;
  std::string body_;
  std::atomic<int64_t> sent_{0};

 private:
  HANDLE done_;
};

TEST_F(CurlHandleTest, StreamsAChunkedUploadFedFromAnotherThread) {
  server_.Route("/up", [](const RecordedRequest& request) {
    return Response::Text(200, "got " + std::to_string(request.body.size()));
  });
  // Declared before the handle, so it is destroyed after it and no callback can reach a dead
  // delegate.
  UploadDelegate delegate;
  CurlHandle handle;
  HttpRequestParams params = Params("/up", L"Content-Type: audio/x-flac; rate=16000");
  params.delegate = &delegate;
  params.chunked = true;
  // The feeder's pauses decide how long the upload takes, so it runs without a time limit.
  params.timeout = 0;
  ASSERT_TRUE(handle.Perform(params));

  std::string expected;
  std::thread feeder([&] {
    for (int i = 0; i < 5; ++i) {
      // Each chunk has its own length and letter, so a lost, swapped or doubled one would show.
      std::string chunk(1000 + i, static_cast<char>('a' + i));
      expected += chunk;
      EXPECT_TRUE(handle.PushUploadChunk(chunk.data(), chunk.size()));
      ::Sleep(60);  // the upload pauses on an empty queue in between
    }
    // A null chunk of length zero marks the end of the upload; without it the transfer would keep
    // waiting for more data.
    EXPECT_TRUE(handle.PushUploadChunk(nullptr, 0));
  });
  // The feeder writes the expected text, so it may be read only after this join.
  feeder.join();
  ASSERT_TRUE(delegate.Wait(10000));
  EXPECT_EQ(delegate.code_, 200u);
  EXPECT_EQ(delegate.body_, "got " + std::to_string(expected.size()));

  RecordedRequest request = server_.LastRequest();
  EXPECT_TRUE(request.chunked);
  EXPECT_EQ(request.body, expected);
  // Each pushed chunk must reach the server as one HTTP chunk, neither merged nor split. Together
  // they hold 5010 bytes, the number in the reply.
  EXPECT_EQ(request.chunkSizes, (std::vector<size_t>{1000, 1001, 1002, 1003, 1004}));
  EXPECT_EQ(request.Header("Content-Type"), "audio/x-flac; rate=16000");
  handle.Close();
  EXPECT_FALSE(handle.PushUploadChunk("x", 1));
}

TEST_F(CurlHandleTest, CloseStopsAnAsynchronousTransferWithoutCompletion) {
  server_.RouteStream("/stream", [](const RecordedRequest&, testing_support::ResponseStream& out) {
    out.Begin(200, {});
    // Left alone, the stream lasts about four seconds, so the transfer is still running when it is
    // closed.
    for (int i = 0; i < 200 && out.Write("{\"partial\":true}\n"); ++i) ::Sleep(20);
  });
  UploadDelegate delegate;
  CurlHandle handle;
  HttpRequestParams params = Params("/stream");
  params.delegate = &delegate;
  params.timeout = 0;
  // A pooled connection could stay open for later use, and the wait for zero open connections
  // below would then fail.
  params.usePool = false;
  ASSERT_TRUE(handle.Perform(params));
  ASSERT_TRUE(server_.WaitForRequests(1, 5000));
  ::Sleep(100);
  handle.Close();
  // A zero wait only polls: once Close has returned, OnComplete must not have been called.
  EXPECT_FALSE(delegate.Wait(0));
  EXPECT_TRUE(server_.WaitForOpenConnections(0, 5000));
}

}  // namespace
}  // namespace net
