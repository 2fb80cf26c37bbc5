// The in-memory cache of recent responses, keyed by a digest of the request.
// The full cache comes with the HTTP client; the process frame only needs
// it to exist in its place among the process-wide objects.
#pragma once

#include "platform/win/unique_handle.h"

class ResponseCache {
 public:
  ResponseCache() = default;
  ResponseCache(const ResponseCache&) = delete;
  ResponseCache& operator=(const ResponseCache&) = delete;
  ~ResponseCache() = default;

 private:
  platform::CriticalSection lock_;
};

ResponseCache& GetResponseCache();
