// One HTTP request for net::CurlHandle. The caller owns it and the body it
// points to, and keeps the body alive until the transfer ends.
#pragma once

#include <cstdint>
#include <string>

namespace net {
class HttpDelegate;
}

struct HttpRequestParams {
  HttpRequestParams() = default;
  HttpRequestParams(const std::wstring& url, const std::wstring& headers, uint32_t timeout,
                    const void* body, uint32_t bodySize, net::HttpDelegate* delegate)
      : url(url),
        headers(headers),
        timeout(timeout),
        body(body),
        bodySize(bodySize),
        delegate(delegate) {}

  std::wstring url;
  // Header lines separated by CR LF; empty for none.
  std::wstring headers;
  // Milliseconds for the whole transfer; 0 for no limit.
  uint32_t timeout = 0;
  const void* body = nullptr;
  uint32_t bodySize = 0;
  // Non-null makes the transfer asynchronous.
  net::HttpDelegate* delegate = nullptr;
  // The body is streamed later through PushUploadChunk.
  bool chunked = false;
  bool usePool = true;
  bool headOnly = false;
  bool useCookies = false;
};
