// What searches keep of an index page once they have read it: every
// sixteenth entry with its full key, so that a later search reaches any entry
// of the page by decoding at most sixteen instead of the whole page; for pages
// above the leaves also the page's bytes, which every search passes through.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "services/dictionary/index_page.h"

class IndexPageSummary {
 public:
  static constexpr uint16_t kStep = 16;

  enum class Position {
    kFound,    // the cursor is on the first entry that does not sort before the key
    kAllLess,  // every entry sorts before the key
    kCorrupt,
  };

  // Walks the whole page once; false when an entry is corrupt.
  bool Build(const uint8_t* bytes, const IndexPageHeader& header);

  // Also tells whether an entry lies before the found one (with kAllLess:
  // the last entry) and that entry's first value.
  Position FindFirstNotLess(const uint8_t* bytes, std::wstring_view key, IndexPageCursor& cursor,
                            bool& has_previous, uint32_t& previous_value1) const;

  const IndexPageHeader& header() const { return header_; }
  std::vector<uint8_t>& kept_bytes() { return bytes_; }

 private:
  struct Point {
    uint32_t next_at;
    uint32_t key_offset;
    uint32_t key_length;
    uint32_t value1;
    uint32_t value2;
    uint16_t index;
  };
  std::wstring_view KeyOf(const Point& point) const {
    return std::wstring_view(text_.data() + point.key_offset, point.key_length);
  }

  IndexPageHeader header_;
  std::vector<uint8_t> bytes_;
  std::vector<wchar_t> text_;
  std::vector<Point> points_;
};
