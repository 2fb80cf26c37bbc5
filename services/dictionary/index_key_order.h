// The order of the keys of a dictionary index: the invariant locale with
// case significant and diacritics ignored. Building and searching must agree
// on it exactly, so both go through these functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Negative, zero or positive as a sorts before, equal to or after b. A failed
// comparison counts as "after", so an unusable key never matches.
int CompareIndexKeys(std::wstring_view a, std::wstring_view b);

// Whether the entry's key begins with the prefix under that comparison.
// Letters that the comparison reads as two (ss for the sharp s, ae, oe and
// the like) are written out on both sides before the entry is cut, so that
// "außen" begins with "aus" and "strasse" with "straß".
bool IndexKeyStartsWith(std::wstring_view entry, std::wstring_view prefix);

// One key of an index under construction with its two values. The key's
// characters belong to the caller (usually one pooled buffer for all keys).
struct IndexEntry {
  std::wstring_view key;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
};

// Sorts entries into index order; entries with equal keys keep their order.
// Sort keys are computed once per entry rather than at every comparison.
void SortIndexEntries(std::vector<IndexEntry>& entries);
