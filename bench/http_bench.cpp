// Figures for the HTTP client on loopback: small GETs per second on a pooled
// connection and on fresh connections, and a cache hit against the same
// request sent.
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/bench_timing.h"
#include "services/net/curl_handle.h"
#include "services/net/http_helpers.h"
#include "services/net/proxy.h"
#include "services/net/response_cache.h"
#include "tests/support/loopback_server.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::Response;

// The runs' times; none when a run failed, since its figure would mislead.
template <class F>
bench::Samples Time(int count, F&& f) {
  // Shared by all runs: after the first failure the && skips f, so the remaining runs do no work
  // and their times mean nothing.
  bool ok = true;
  bench::Samples samples = bench::Repeat(count, [&](int) { ok = ok && f(); });
  return ok ? samples : bench::Samples();
}

}  // namespace

int main() {
  SetProxySettings(ProxySettings());
  testing_support::ServerConfig config;
  config.lifetimeMs = 600000;
  LoopbackServer server(config);
  if (!server.Start()) {
    std::printf("cannot start the loopback server\n");
    return 1;
  }
  server.Route("/small", Response::Text(200, "ok"));
  std::string reply;
  // Appends "word0 word1 ..." until the text reaches 10240 characters; the last word may
  // overshoot, so the resize cuts it to exactly that length.
  for (int i = 0; reply.size() < 10240; ++i) reply += "word" + std::to_string(i) + " ";
  reply.resize(10240);
  server.Route("/10k", Response::Text(200, reply));

  const int kRequests = 1000;
  for (bool pooled : {true, false}) {
    // The server's count runs on across both passes, so the difference gives the connections of
    // this pass alone.
    int before = server.AcceptedConnections();
    const bench::Samples runs = Time(kRequests, [&] {
      // A new handle for every request, so reuse of a connection depends on usePool and not on a
      // handle kept between requests.
      net::CurlHandle handle;
      HttpRequestParams params(server.WideUrl("/small"), L"", 10000, nullptr, 0, nullptr);
      params.usePool = pooled;
      return handle.Perform(params) && handle.GetResponseCode() == 200;
    });
    // 1000 requests in 0.5 seconds print as 2000 requests/s; a total of zero prints 0.0 instead of
    // dividing by it.
    const double seconds = runs.Total();
    bench::PrintFigure(pooled ? "small GET, pooled" : "small GET, fresh connection",
                       "%.0f requests/s (%d connections)", seconds > 0 ? kRequests / seconds : 0.0,
                       server.AcceptedConnections() - before);
  }

  const int kRounds = 500;
  GetResponseCache().Clear();
  ByteArray out;
  const bench::Samples sent = Time(kRounds, [&] {
    return HttpRequestCached(L"/10k", server.WideHost(), L"", out, kHttpUsePool | kHttpBypassCache);
  });
  // An untimed request without the bypass flag, so that the reply can already be in the cache when
  // the timed runs below ask for it.
  HttpRequestCached(L"/10k", server.WideHost(), L"", out, kHttpUsePool);
  const bench::Samples hit = Time(kRounds, [&] {
    return HttpRequestCached(L"/10k", server.WideHost(), L"", out, kHttpUsePool);
  });
  bench::PrintMedian("10 KB reply sent (pooled)", sent, "us");
  bench::PrintMedian("10 KB reply from the cache", hit, "us");
  return 0;
}
