// Figures for the HTTP client on loopback: small GETs per second on a pooled
// connection and on fresh connections, and a cache hit against the same
// request sent.
#include <windows.h>

#include <cstdio>
#include <string>

#include "services/net/curl_handle.h"
#include "services/net/http_helpers.h"
#include "services/net/proxy.h"
#include "services/net/response_cache.h"
#include "tests/support/loopback_server.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::Response;

double Seconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

template <class F>
double Time(int count, F&& f) {
  LARGE_INTEGER start, end;
  ::QueryPerformanceCounter(&start);
  for (int i = 0; i < count; ++i)
    if (!f()) return -1;
  ::QueryPerformanceCounter(&end);
  return Seconds(start, end);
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
  for (int i = 0; reply.size() < 10240; ++i) reply += "word" + std::to_string(i) + " ";
  reply.resize(10240);
  server.Route("/10k", Response::Text(200, reply));

  const int kRequests = 1000;
  for (bool pooled : {true, false}) {
    int before = server.AcceptedConnections();
    double seconds = Time(kRequests, [&] {
      net::CurlHandle handle;
      HttpRequestParams params(server.WideUrl("/small"), L"", 10000, nullptr, 0, nullptr);
      params.usePool = pooled;
      return handle.Perform(params) && handle.GetResponseCode() == 200;
    });
    std::printf("%-28s %8.0f requests/s  (%d connections)\n",
                pooled ? "small GET, pooled:" : "small GET, fresh connection:",
                seconds > 0 ? kRequests / seconds : 0.0, server.AcceptedConnections() - before);
  }

  const int kRounds = 500;
  GetResponseCache().Clear();
  ByteArray out;
  double sent = Time(kRounds, [&] {
    return HttpRequestCached(L"/10k", server.WideHost(), L"", out, kHttpUsePool | kHttpBypassCache);
  });
  HttpRequestCached(L"/10k", server.WideHost(), L"", out, kHttpUsePool);
  double hit = Time(kRounds, [&] {
    return HttpRequestCached(L"/10k", server.WideHost(), L"", out, kHttpUsePool);
  });
  std::printf("10 KB reply sent (pooled):   %8.1f us each\n", sent * 1e6 / kRounds);
  std::printf("10 KB reply from the cache:  %8.1f us each\n", hit * 1e6 / kRounds);
  return 0;
}
