// Replies a hostile or broken server gives: each must fail the transfer
// cleanly, keep memory bounded and leave nothing in the response cache.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "foundation/codec/compression.h"
#include "foundation/settings/options.h"
#include "services/net/curl_handle.h"
#include "services/net/http_helpers.h"
#include "services/net/proxy.h"
#include "services/net/response_cache.h"
#include "tests/support/loopback_server.h"

namespace net {
namespace {

using testing_support::GzipBytes;
using testing_support::LoopbackServer;
using testing_support::RawDeflateBytes;
using testing_support::RawReply;
using testing_support::RecordedRequest;
using testing_support::Response;

// Returns the memory committed for this process alone, in use or paged out. The size passed in
// tells Windows that the longer structure, the one with this field, is meant.
size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof(counters);
  ::K32GetProcessMemoryInfo(::GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof(counters));
  return counters.PrivateUsage;
}

class HostileReplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProxySettings(ProxySettings());
    // The cache outlives a single test, so it is emptied before and after each one.
    GetResponseCache().Clear();
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override { GetResponseCache().Clear(); }

  HttpRequestParams Params(const std::string& path, uint32_t timeout = 10000) {
    return HttpRequestParams(server_.WideUrl(path), L"", timeout, nullptr, 0, nullptr);
  }

  // Two identical cached GETs: both fail and both reach the server, each
  // with that many requests.
  void ExpectFailsUncached(const std::string& narrowPath, size_t requestsEach = 1) {
    // Widens character by character, which is right for the plain ASCII paths used here.
    const std::wstring path(narrowPath.begin(), narrowPath.end());
    const size_t before = server_.RequestCount();
    ByteArray out;
    EXPECT_FALSE(HttpRequestCached(path, server_.WideHost(), L"", out, 0));
    EXPECT_TRUE(out.empty());
    // A failure stored by the first call would be answered here without a request, and the count
    // below would fall short. With 11 requests for each call, for example, it must grow by 22.
    EXPECT_FALSE(HttpRequestCached(path, server_.WideHost(), L"", out, 0));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(server_.RequestCount(), before + 2 * requestsEach);
    EXPECT_EQ(GetResponseCache().GetCount(), 0u);
  }

  LoopbackServer server_;
};

TEST_F(HostileReplyTest, EndlessHeadersFailTheTransferWithBoundedMemory) {
  // The server's thread adds to it while the test thread reads it, hence the atomic.
  std::atomic<size_t> sent{0};
  server_.RouteRaw("/endless", [&](const RecordedRequest&, RawReply& reply) {
    if (!reply.Send("HTTP/1.1 200 OK\r\n")) return;
    // A line takes 1012 bytes and a block of 64 lines takes 64768. The server stops by itself only
    // at 512 MiB; otherwise a failed send, after the client has hung up, ends its loop.
    const std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
    std::string block;
    for (int i = 0; i < 64; ++i) block += line;
    while (sent < (512u << 20) && reply.Send(block)) sent += block.size();
  });
  const size_t before = PrivateBytes();
  const DWORD start = ::GetTickCount();
  CurlHandle handle;
  EXPECT_FALSE(handle.Perform(Params("/endless")));
  // The request's own time limit is ten seconds, so ending sooner shows that something other than
  // the clock stopped it.
  EXPECT_LT(::GetTickCount() - start, 10000u);
  // What the client kept, plus what the sockets buffered before it stopped.
  EXPECT_LT(sent.load(), 32u << 20);
  EXPECT_LT(PrivateBytes() - before, 32u << 20);
  handle.Close();
  ExpectFailsUncached("/endless");
}

TEST_F(HostileReplyTest, IncompleteRepliesFailAndAreNeverCached) {
  // Has no blank line at the end, so sent alone it is an unfinished header block; the body cases
  // add the blank line themselves.
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
  // Each reply breaks off at a different stage. In the last one the chunk is whole, but the
  // closing chunk of size zero is absent, so the body must still count as cut. The short body
  // brings 11 of the 100 bytes announced.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"closed before any header ends", "HTTP/1.1 200 OK\r\nContent-Ty"},
      {"closed in the middle of the headers", head},
      {"closed right after the status line", "HTTP/1.1 200 OK\r\n"},
      {"a body shorter than its length", head + "Content-Length: 100\r\n\r\nonly a part"},
      {"a chunked body without its end",
       head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n5\r\nwor"},
      {"a chunked body cut after a whole chunk",
       head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = c.bytes;
    // The handler keeps its own copy of the bytes, since it runs on the server's side, and it
    // serves the direct transfer as well as both cached requests.
    server_.RouteRaw("/cut",
                     [bytes](const RecordedRequest&, RawReply& reply) { reply.Send(bytes); });
    CurlHandle handle;
    EXPECT_FALSE(handle.Perform(Params("/cut")));
    handle.Close();
    ExpectFailsUncached("/cut");
  }
}

// The counterpart to the cut replies: a close after the last announced byte is a normal end. The
// second request is answered from the cache, so the server sees just one.
TEST_F(HostileReplyTest, AReplyClosedRightAfterItsLengthIsComplete) {
  server_.RouteRaw("/whole", [](const RecordedRequest&, RawReply& reply) {
    reply.Send("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nwhole");
  });
  ByteArray out;
  ASSERT_TRUE(HttpRequestCached(L"/whole", server_.WideHost(), L"", out, 0));
  EXPECT_EQ(std::string(out.begin(), out.end()), "whole");
  ASSERT_TRUE(HttpRequestCached(L"/whole", server_.WideHost(), L"", out, 0));
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(HostileReplyTest, BodiesThatFailToDecompressFailTheTransfer) {
  const std::string text(20000, 't');
  const std::string gzip = GzipBytes(text);
  const std::string deflate = RawDeflateBytes(text);
  // Past the decompression limit of the client, yet small on the wire.
  const std::string bomb = GzipBytes(std::string(kDefaultMaxDecompressedBytes + (1u << 20), '\0'));
  struct Case {
    const char* encoding;
    std::string body;
  } cases[] = {
      {"gzip", gzip.substr(0, gzip.size() / 2)},
      {"gzip", "this is not gzip at all"},
      {"x-gzip", gzip.substr(0, gzip.size() - 4) + "XXXX"},  // a wrong check sum
      {"deflate", deflate.substr(0, deflate.size() / 2)},
      {"deflate", "\xFF\xFF\xFF\xFF not deflate"},
      {"gzip", bomb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    server_.Route("/z", Response::Text(200, c.body).With("Content-Encoding", c.encoding));
    // Taken after the test's own large buffers exist, so they do not count towards the growth
    // measured below.
    const size_t before = PrivateBytes();
    CurlHandle handle;
    EXPECT_FALSE(handle.Perform(Params("/z")));
    ByteArray body;
    // The body must be refused as a whole: neither the raw bytes nor the part already decompressed
    // may come out.
    EXPECT_FALSE(handle.GetResponseBody(body));
    EXPECT_TRUE(body.empty());
    handle.Close();
    // Decompression may fill its limit before it gives up; the extra 16 MiB leaves room for
    // everything else the process allocates.
    EXPECT_LT(PrivateBytes() - before, kDefaultMaxDecompressedBytes + (16u << 20));
    ExpectFailsUncached("/z");
  }
}

TEST_F(HostileReplyTest, ARedirectLoopEndsAfterTenHops) {
  server_.Route("/loop", Response::Redirect("/loop"));
  const DWORD start = ::GetTickCount();
  CurlHandle handle;
  EXPECT_FALSE(handle.Perform(Params("/loop")));
  EXPECT_LT(::GetTickCount() - start, 5000u);
  EXPECT_EQ(server_.RequestCount(), 11u);  // the request and ten redirects
  handle.Close();
  ExpectFailsUncached("/loop", 11);
}

TEST_F(HostileReplyTest, OnlyTheLastResponseOfARedirectChainIsKept) {
  server_.Route("/a", Response::Redirect("/b").With("X-Hop", "a"));
  server_.Route("/b", Response::Redirect("/c", 301).With("X-Hop", "b"));
  server_.Route("/c", Response::Text(200, "the end"));
  CurlHandle handle;
  ASSERT_TRUE(handle.Perform(Params("/a")));
  ByteArray body;
  ASSERT_TRUE(handle.GetResponseBody(body));
  EXPECT_EQ(std::string(body.begin(), body.end()), "the end");
  std::vector<std::wstring> values;
  ASSERT_TRUE(handle.GetResponseHeader(L"Content-Length", values));
  // The 7 is the length of "the end". A single value shows that the lengths of the two redirects
  // were dropped, as were their X-Hop and Location headers.
  EXPECT_EQ(values, std::vector<std::wstring>{L"7"});
  EXPECT_FALSE(handle.GetResponseHeader(L"X-Hop", values));
  EXPECT_FALSE(handle.GetResponseHeader(L"Location", values));
}

TEST_F(HostileReplyTest, ATransferWithoutATimeOutGivesUpOnATrickle) {
  SetStallLimitForTesting(2);
  server_.RouteRaw("/trickle", [](const RecordedRequest&, RawReply& reply) {
    // At one byte a second these 1025 bytes would take some 17 minutes, and the header block never
    // ends. Data keeps trickling in, so waiting for complete silence would not stop the transfer.
    const std::string head = "HTTP/1.1 200 OK\r\nX-Slow: " + std::string(1000, 's');
    for (char c : head)
      if (!reply.Send(std::string(1, c)) || !reply.Pause(1000)) return;
  });
  const DWORD start = ::GetTickCount();
  CurlHandle handle;
  EXPECT_FALSE(handle.Perform(Params("/trickle", 0)));
  EXPECT_LT(::GetTickCount() - start, 20000u);
  handle.Close();

  // A stream on a thread of its own, as speech input runs them, ends too.
  struct Completion : HttpDelegate {
    platform::Handle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    void OnComplete(CurlHandle*) override { ::SetEvent(done.get()); }
  } completion;
  HttpRequestParams stream = Params("/trickle", 0);
  stream.delegate = &completion;
  // True only means that the transfer has started; its failure shows later, when OnComplete fires
  // after the stall limit.
  ASSERT_TRUE(handle.Perform(stream));
  EXPECT_EQ(::WaitForSingleObject(completion.done.get(), 20000), WAIT_OBJECT_0);
  // The delegate was declared after the handle and is destroyed before it, so the transfer has to
  // be over by then.
  handle.Close();

  // The same through the cached helpers when the settings allow any time.
  const int timeout = GetOptions().timeout;
  GetOptions().timeout = 0;
  ExpectFailsUncached("/trickle");
  GetOptions().timeout = timeout;
  SetStallLimitForTesting(0);
}

}  // namespace
}  // namespace net
