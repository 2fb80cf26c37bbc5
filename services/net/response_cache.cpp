/*
 * Keeps cached values in a list ordered by use, with every access under one lock. Put appends at
 * the back and trims at the front, and Get moves a hit to the back, so position alone records how
 * recently an entry was used.
 */
#include "services/net/response_cache.h"

ResponseCache::~ResponseCache() { Clear(); }

bool ResponseCache::Put(const ResponseCacheKey& key, const ByteArray& value) {
  if (value.size() > kMaxValueSize) return false;
  platform::ScopedLock lock(lock_);
  // An older entry with the same key is not replaced. Get searches from the back and so finds the
  // newest.
  entries_.push_back(Entry{key, value});
  // The 201st entry triggers the trim, which removes the 100 at the front and leaves 101.
  if (entries_.size() > kMaxEntries) {
    // Trimming in halves keeps most insertions free of evictions.
    for (size_t i = 0; i < kMaxEntries / 2; ++i) entries_.pop_front();
  }
  return true;
}

bool ResponseCache::Get(const ResponseCacheKey& key, ByteArray& value) {
  platform::ScopedLock lock(lock_);
  for (auto it = entries_.end(); it != entries_.begin();) {
    --it;
    if (it->key != key) continue;
    value = it->value;
    // Splicing relinks the node within the list, so the value is not copied again.
    entries_.splice(entries_.end(), entries_, it);
    return true;
  }
  return false;
}

void ResponseCache::Clear() {
  platform::ScopedLock lock(lock_);
  entries_.clear();
}

size_t ResponseCache::GetCount() {
  platform::ScopedLock lock(lock_);
  return entries_.size();
}

ResponseCache& GetResponseCache() {
  static ResponseCache cache;
  return cache;
}
