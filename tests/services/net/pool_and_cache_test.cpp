/*
 * Checks the pool that lends libcurl handles by host and the cache that keeps response bodies
 * under fixed-size keys. The pool tests borrow with Acquire and give back with Release, whose
 * result settles ownership: true means the pool keeps the handle, false leaves the cleanup to the
 * caller. One test makes a real transfer to watch a background reaper close the idle connection.
 * The cache tests store numbered entries and look at which remain after trimming or a refused
 * size.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "services/net/curl_handle_pool.h"
#include "services/net/http_request_params.h"
#include "services/net/response_cache.h"
#include "tests/support/loopback_server.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::Response;

HttpRequestParams ForUrl(const std::wstring& url) {
  HttpRequestParams params;
  params.url = url;
  return params;
}

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

TEST(CurlHandlePoolTest, HandsOutHandlesPerExactHost) {
  CurlHandlePool pool;
  CURL* first = pool.Acquire(ForUrl(L"http://example.test/a"));
  CURL* second = pool.Acquire(ForUrl(L"http://example.test/b"));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);  // both in use at once
  EXPECT_TRUE(pool.Release(second));
  EXPECT_TRUE(pool.Release(first));
  EXPECT_EQ(pool.Acquire(ForUrl(L"http://example.test/c")), first);  // the first made
  // Host names are compared with their letter case, so this spelling gets a third handle although
  // the other two belong to the same host name.
  CURL* upper = pool.Acquire(ForUrl(L"http://EXAMPLE.test/c"));
  EXPECT_NE(upper, first);
  EXPECT_NE(upper, second);
  EXPECT_EQ(pool.GetEntryCount(), 3u);

  // A URL without a host still yields a usable handle, but one outside the pool.
  CURL* stranger = pool.Acquire(ForUrl(L""));
  EXPECT_FALSE(pool.Release(stranger));  // not the pool's: the caller cleans it up
  curl_easy_cleanup(stranger);
  EXPECT_FALSE(pool.Release(nullptr));
  pool.Release(upper);
  pool.Release(first);
}

TEST(CurlHandlePoolTest, TheReaperClosesIdleConnectionsAndEnds) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  server.Route("/", Response::Text(200, "ok"));
  CurlHandlePool pool(100, 20);
  CURL* easy = pool.Acquire(ForUrl(server.WideUrl("/")));
  curl_easy_setopt(easy, CURLOPT_URL, server.Url("/").c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
  ASSERT_EQ(curl_easy_perform(easy), CURLE_OK);
  EXPECT_EQ(server.OpenConnections(), 1);  // kept alive by the idle handle
  ASSERT_TRUE(pool.Release(easy));
  EXPECT_TRUE(pool.IsReaperRunning());
  EXPECT_TRUE(server.WaitForOpenConnections(0, 5000));
  // The unsigned difference stays right even if the tick count wraps to zero during the wait.
  DWORD start = ::GetTickCount();
  while (pool.IsReaperRunning() && ::GetTickCount() - start < 5000) ::Sleep(10);
  EXPECT_FALSE(pool.IsReaperRunning());
  EXPECT_EQ(pool.GetEntryCount(), 0u);
}

TEST(CurlHandlePoolTest, ShutdownLeavesHandlesInUseToTheirOwners) {
  CurlHandlePool pool;
  CURL* idle = pool.Acquire(ForUrl(L"http://a.test/"));
  CURL* busy = pool.Acquire(ForUrl(L"http://a.test/"));
  pool.Release(idle);
  pool.Shutdown();
  EXPECT_EQ(pool.GetEntryCount(), 0u);
  // Shutdown has already forgotten this handle without cleaning it up, so its borrower may still
  // use it and must free it.
  EXPECT_FALSE(pool.Release(busy));
  curl_easy_cleanup(busy);
}

// Spreads the number over two bytes, so numbers up to 65535 give distinct keys: 200 sets the first
// byte to 0xC8, and 300 would give 0x2C and 1.
ResponseCacheKey Key(int n) {
  ResponseCacheKey key = {};
  key[0] = static_cast<uint8_t>(n);
  key[1] = static_cast<uint8_t>(n >> 8);
  key[63] = 0x5A;
  return key;
}

TEST(ResponseCacheTest, TrimsTheLeastRecentlyUsedHalf) {
  ResponseCache cache;
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(cache.Put(Key(i), ByteArray{uint8_t(i)}));
  ByteArray value;
  ASSERT_TRUE(cache.Get(Key(5), value));  // a hit is protected from trimming
  EXPECT_EQ(value, ByteArray{5});
  // This entry finds 200 stored and drops the 100 used longest ago. As the hit moved 5 to the
  // recent end, those are 0 to 4 and 6 to 100, so 101 is the oldest survivor. The 100 left and the
  // new one make 101.
  ASSERT_TRUE(cache.Put(Key(200), ByteArray{1, 2}));
  EXPECT_EQ(cache.GetCount(), 101u);
  EXPECT_TRUE(cache.Get(Key(5), value));
  EXPECT_TRUE(cache.Get(Key(200), value));
  EXPECT_EQ(value, (ByteArray{1, 2}));
  EXPECT_FALSE(cache.Get(Key(0), value));
  EXPECT_FALSE(cache.Get(Key(100), value));
  EXPECT_TRUE(cache.Get(Key(101), value));
  cache.Clear();
  EXPECT_FALSE(cache.Get(Key(200), value));
}

TEST(ResponseCacheTest, LimitsTheStoredSize) {
  ResponseCache cache;
  EXPECT_TRUE(cache.Put(Key(1), ByteArray(153600, 7)));
  // 153600 bytes is the largest value accepted; one more is refused and leaves nothing under its
  // key.
  EXPECT_FALSE(cache.Put(Key(2), ByteArray(153601, 7)));
  ByteArray value;
  EXPECT_TRUE(cache.Get(Key(1), value));
  EXPECT_FALSE(cache.Get(Key(2), value));
}

}  // namespace
