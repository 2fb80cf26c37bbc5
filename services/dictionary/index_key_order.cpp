/*
 * Defines the single order by which index keys are sorted, compared and matched by prefix.
 * CompareIndexKeys, a wrapper of CompareStringW, has the last word: prefix matching compares with
 * the entry cut to the prefix's length, and sorting is checked against it. SortIndexEntries orders
 * entries by precomputed sort keys and turns to direct comparisons when those cannot be had or
 * disagree. The expander behind IndexKeyStartsWith is built once and then only read.
 */
#include "services/dictionary/index_key_order.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// CompareStringW and LCMapStringW must get the same flags, or sort keys and comparisons would
// order keys differently. Index files on disk are in this order too, so a change here breaks
// searches in existing ones.
constexpr DWORD kKeyFlags = NORM_IGNORENONSPACE | SORT_STRINGSORT;

bool IsLess(std::wstring_view a, std::wstring_view b) { return CompareIndexKeys(a, b) < 0; }

void SortByComparison(std::vector<IndexEntry>& entries) {
  // A merge sort stays within bounds even if the comparison were inconsistent.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return IsLess(a.key, b.key); });
}

struct Expansion {
  wchar_t letter;
  const wchar_t* spelled;
};

// Letters that the invariant comparison may treat as two or three; each is
// used only when the comparison on this system agrees.
constexpr Expansion kExpansions[] = {
    {0x00DF, L"ss"}, {0x1E9E, L"SS"},  {0x00E6, L"ae"},  {0x00C6, L"AE"}, {0x0153, L"oe"},
    {0x0152, L"OE"}, {0x0133, L"ij"},  {0x0132, L"IJ"},  {0xFB00, L"ff"}, {0xFB01, L"fi"},
    {0xFB02, L"fl"}, {0xFB03, L"ffi"}, {0xFB04, L"ffl"}, {0xFB05, L"st"}, {0xFB06, L"st"},
};

class Expander {
 public:
  Expander() {
    for (const Expansion& e : kExpansions)
      if (CompareIndexKeys(std::wstring_view(&e.letter, 1), e.spelled) == 0) active_.push_back(e);
  }

  const wchar_t* Find(wchar_t c) const {
    // 0xC6 is the lowest letter in kExpansions, so ASCII text leaves without a walk through the
    // table. A lower letter added there needs a lower bound here.
    if (c < 0xC6) return nullptr;
    for (const Expansion& e : active_)
      if (e.letter == c) return e.spelled;
    return nullptr;
  }

  bool Any(std::wstring_view text) const {
    for (wchar_t c : text)
      if (Find(c)) return true;
    return false;
  }

  std::wstring Expand(std::wstring_view text) const {
    std::wstring out;
    out.reserve(text.size() + 4);
    for (wchar_t c : text) {
      if (const wchar_t* spelled = Find(c))
        out += spelled;
      else
        out.push_back(c);
    }
    return out;
  }

 private:
  std::vector<Expansion> active_;
};

const Expander& GetExpander() {
  static const Expander expander;
  return expander;
}

// The cut counts UTF-16 units, so letters that stand for several must already be written out on
// both sides. An entry with fewer units than the prefix does not match.
bool CutMatches(std::wstring_view entry, std::wstring_view prefix) {
  return entry.size() >= prefix.size() &&
         CompareIndexKeys(prefix, entry.substr(0, prefix.size())) == 0;
}

}  // namespace

bool IndexKeyStartsWith(std::wstring_view entry, std::wstring_view prefix) {
  const Expander& expander = GetExpander();
  if (!expander.Any(entry) && !expander.Any(prefix)) return CutMatches(entry, prefix);
  // For "außen" and "aus" the entry becomes "aussen", whose first three units are "aus"; cut
  // without expansion it would give "auß", which differs.
  return CutMatches(expander.Expand(entry), expander.Expand(prefix));
}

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
    // The sort key of entry i runs from offsets[i] to offsets[i + 1]: lengths of 5, 0 and 7 bytes
    // give 0, 5, 5, 12. An empty key thus has an empty sort key and sorts first.
    offsets[i] = static_cast<uint32_t>(pool.size());
    const IndexEntry& entry = entries[i];
    if (entry.key.empty()) continue;
    int length = static_cast<int>(entry.key.size());
    // With LCMAP_SORTKEY the output is bytes and its size is counted in bytes, despite the wchar_t
    // pointer.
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
    // Offsets are 32-bit, so a pool that would outgrow them is given up just like a failed call.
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
  // A string_view compares its chars as unsigned bytes, which is how sort keys have to be
  // compared. Sorting indices keeps the sort keys in place while they are read.
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return sort_key(a) < sort_key(b); });
  // Only the order is needed from here on, so the pool is released before the second array of
  // entries is allocated.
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
