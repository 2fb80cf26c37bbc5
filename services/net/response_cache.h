// The in-memory cache of recent responses: zlib-compressed bodies keyed by a
// 64-byte digest of the request, the least recently used trimmed first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

#include "foundation/text/byte_array.h"
#include "platform/win/unique_handle.h"

using ResponseCacheKey = std::array<uint8_t, 64>;

class ResponseCache {
 public:
  static constexpr size_t kMaxEntries = 200;
  static constexpr size_t kMaxValueSize = 153600;

  ResponseCache() = default;
  ResponseCache(const ResponseCache&) = delete;
  ResponseCache& operator=(const ResponseCache&) = delete;
  ~ResponseCache();

  // False, storing nothing, for a value above kMaxValueSize.
  bool Put(const ResponseCacheKey& key, const ByteArray& value);
  // A hit becomes the most recently used entry.
  bool Get(const ResponseCacheKey& key, ByteArray& value);
  void Clear();
  size_t GetCount();

 private:
  struct Entry {
    ResponseCacheKey key;
    ByteArray value;
  };

  std::list<Entry> entries_;  // least recently used first
  platform::CriticalSection lock_;
};

ResponseCache& GetResponseCache();
