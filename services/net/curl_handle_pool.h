// libcurl easy handles kept per host after their transfers, so that the next
// request to the host reuses the open connection (and its cookies). A reaper
// thread closes handles that stayed idle too long.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/unique_handle.h"

typedef void CURL;
struct HttpRequestParams;

class CurlHandlePool {
 public:
  // An idle handle may be closed idleMs after its release; the reaper looks
  // every reapIntervalMs.
  explicit CurlHandlePool(DWORD idleMs = 60000, DWORD reapIntervalMs = 10000);
  CurlHandlePool(const CurlHandlePool&) = delete;
  CurlHandlePool& operator=(const CurlHandlePool&) = delete;
  ~CurlHandlePool();

  // A free handle made for the URL's host, or a new one; for an empty URL a
  // handle the pool does not know.
  CURL* Acquire(const HttpRequestParams& params);
  // False for a handle the pool does not hold: the caller cleans it up.
  bool Release(CURL* easy);
  void Shutdown();

  size_t GetEntryCount();
  bool IsReaperRunning();

 private:
  struct Entry {
    CURL* easy;
    std::wstring host;
    bool inUse;
    uint64_t idleDeadline;
  };

  static DWORD WINAPI ReaperThread(void* self);
  // True while entries are left.
  bool Reap();
  bool ReaperRunningLocked() const;

  std::vector<std::unique_ptr<Entry>> entries_;
  platform::CriticalSection lock_;
  platform::Handle wake_;
  platform::Handle reaper_;
  DWORD idleMs_;
  DWORD reapIntervalMs_;
  bool shutDown_ = false;
  bool reaperActive_ = false;
};

CurlHandlePool& GetCurlHandlePool();
