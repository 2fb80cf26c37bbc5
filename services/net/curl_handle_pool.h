// The pool of reusable libcurl handles, kept per host. The full pool comes
// with the HTTP client.
#pragma once

#include "platform/win/unique_handle.h"

class CurlHandlePool {
 public:
  CurlHandlePool();
  CurlHandlePool(const CurlHandlePool&) = delete;
  CurlHandlePool& operator=(const CurlHandlePool&) = delete;
  ~CurlHandlePool() = default;

 private:
  platform::CriticalSection lock_;
  platform::Handle wake_;
};

CurlHandlePool& GetCurlHandlePool();
