#include "services/dictionary/index_key_order.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

constexpr DWORD kKeyFlags = NORM_IGNORENONSPACE | SORT_STRINGSORT;

bool IsLess(std::wstring_view a, std::wstring_view b) { return CompareIndexKeys(a, b) < 0; }

void SortByComparison(std::vector<IndexEntry>& entries) {
  // A merge sort stays within bounds even if the comparison were inconsistent.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return IsLess(a.key, b.key); });
}

}  // namespace

int CompareIndexKeys(std::wstring_view a, std::wstring_view b) {
  int result = ::CompareStringW(LOCALE_INVARIANT, kKeyFlags, a.data(), static_cast<int>(a.size()),
                                b.data(), static_cast<int>(b.size()));
  if (result == CSTR_LESS_THAN) return -1;
  if (result == CSTR_EQUAL) return 0;
  return 1;
}

void SortIndexEntries(std::vector<IndexEntry>& entries) {
  const size_t count = entries.size();
  if (count < 2) return;

  // Sort keys of every entry in one pool; an entry without one (the call
  // failed) makes the whole sort fall back to direct comparisons.
  std::vector<uint8_t> pool;
  std::vector<uint32_t> offsets(count + 1);
  pool.reserve(count * 24);
  bool usable = true;
  std::vector<uint8_t> scratch(256);
  for (size_t i = 0; i < count && usable; ++i) {
    offsets[i] = static_cast<uint32_t>(pool.size());
    const IndexEntry& entry = entries[i];
    if (entry.key.empty()) continue;
    int length = static_cast<int>(entry.key.size());
    int needed = ::LCMapStringW(LOCALE_INVARIANT, LCMAP_SORTKEY | kKeyFlags, entry.key.data(),
                                length, reinterpret_cast<wchar_t*>(scratch.data()),
                                static_cast<int>(scratch.size()));
    if (needed == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      needed = ::LCMapStringW(LOCALE_INVARIANT, LCMAP_SORTKEY | kKeyFlags, entry.key.data(), length,
                              nullptr, 0);
      if (needed > 0) {
        scratch.resize(static_cast<size_t>(needed));
        needed = ::LCMapStringW(LOCALE_INVARIANT, LCMAP_SORTKEY | kKeyFlags, entry.key.data(),
                                length, reinterpret_cast<wchar_t*>(scratch.data()), needed);
      }
    }
    if (needed <= 0 || pool.size() + static_cast<size_t>(needed) > UINT32_MAX) {
      usable = false;
      break;
    }
    pool.insert(pool.end(), scratch.begin(), scratch.begin() + needed);
  }
  if (!usable) {
    SortByComparison(entries);
    return;
  }
  offsets[count] = static_cast<uint32_t>(pool.size());

  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  auto sort_key = [&](uint32_t i) {
    return std::string_view(reinterpret_cast<const char*>(pool.data()) + offsets[i],
                            offsets[i + 1] - offsets[i]);
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return sort_key(a) < sort_key(b); });
  pool.clear();
  pool.shrink_to_fit();
  offsets.clear();
  offsets.shrink_to_fit();

  std::vector<IndexEntry> sorted(count);
  for (size_t i = 0; i < count; ++i) sorted[i] = entries[order[i]];
  order.clear();
  order.shrink_to_fit();

  // Searches compare with CompareStringW; the sort keys must give the same
  // order, which one pass over neighbours proves. Otherwise sort by it.
  bool consistent = true;
  for (size_t i = 1; i < count && consistent; ++i)
    consistent = CompareIndexKeys(sorted[i - 1].key, sorted[i].key) <= 0;
  entries.swap(sorted);
  if (!consistent) SortByComparison(entries);
}
