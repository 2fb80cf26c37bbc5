#include "services/net/curl_handle_pool.h"

#include <curl/curl.h>

#include "services/net/http_request_params.h"
#include "services/net/url.h"

namespace {
constexpr DWORD kShutdownWaitMs = 20000;
}

CurlHandlePool::CurlHandlePool(DWORD idleMs, DWORD reapIntervalMs)
    : wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      idleMs_(idleMs),
      reapIntervalMs_(reapIntervalMs) {}

CurlHandlePool::~CurlHandlePool() { Shutdown(); }

CURL* CurlHandlePool::Acquire(const HttpRequestParams& params) {
  if (params.url.empty()) return curl_easy_init();
  std::wstring host, path;
  bool isHttps = false;
  if (!CrackUrl(params.url, host, path, isHttps)) host = params.url;
  platform::ScopedLock lock(lock_);
  for (auto& entry : entries_) {
    if (!entry->inUse && entry->easy && entry->host == host) {
      entry->inUse = true;
      return entry->easy;
    }
  }
  CURL* easy = curl_easy_init();
  // A handle that could not be made is not kept: nothing could release it.
  if (easy) entries_.push_back(std::make_unique<Entry>(Entry{easy, host, true, 0}));
  return easy;
}

// The reaper decides under the lock that it ends; a thread that decided so
// but has not yet exited counts as gone, so no release is left unreaped.
bool CurlHandlePool::ReaperRunningLocked() const { return reaperActive_; }

bool CurlHandlePool::Release(CURL* easy) {
  if (!easy) return false;
  platform::ScopedLock lock(lock_);
  for (auto& entry : entries_) {
    if (entry->easy != easy) continue;
    entry->inUse = false;
    entry->idleDeadline = ::GetTickCount64() + idleMs_;
    if (!shutDown_ && !reaperActive_) {
      reaper_.reset(::CreateThread(nullptr, 0, &CurlHandlePool::ReaperThread, this, 0, nullptr));
      reaperActive_ = reaper_.valid();
    }
    return true;
  }
  return false;
}

bool CurlHandlePool::Reap() {
  platform::ScopedLock lock(lock_);
  const uint64_t now = ::GetTickCount64();
  size_t kept = 0;
  for (auto& entry : entries_) {
    if (entry->inUse || entry->idleDeadline >= now) {
      entries_[kept++] = std::move(entry);
    } else {
      curl_easy_cleanup(entry->easy);
      entry.reset();
    }
  }
  entries_.resize(kept);
  reaperActive_ = kept > 0 && !shutDown_;
  return reaperActive_;
}

DWORD WINAPI CurlHandlePool::ReaperThread(void* param) {
  CurlHandlePool* pool = static_cast<CurlHandlePool*>(param);
  do {
    ::WaitForSingleObject(pool->wake_.get(), pool->reapIntervalMs_);
  } while (pool->Reap());
  return 0;
}

void CurlHandlePool::Shutdown() {
  {
    platform::ScopedLock lock(lock_);
    shutDown_ = true;
    // A handle still in use belongs to its transfer, whose owner cleans it up
    // once Release refuses it; cleaning it here too would free it twice.
    for (auto& entry : entries_)
      if (entry->easy && !entry->inUse) curl_easy_cleanup(entry->easy);
    entries_.clear();
  }
  if (reaper_) {
    ::SetEvent(wake_.get());
    ::WaitForSingleObject(reaper_.get(), kShutdownWaitMs);
    reaper_.reset();
  }
}

size_t CurlHandlePool::GetEntryCount() {
  platform::ScopedLock lock(lock_);
  return entries_.size();
}

bool CurlHandlePool::IsReaperRunning() {
  platform::ScopedLock lock(lock_);
  return ReaperRunningLocked();
}

CurlHandlePool& GetCurlHandlePool() {
  static CurlHandlePool pool;
  return pool;
}
