/*
 * Builds a sparse directory of a page and uses it to find a key's place without decoding from the
 * start. Build must run first, and FindFirstNotLess needs the bytes of that same page, because the
 * stored points hold offsets into them.
 */
#include "services/dictionary/index_page_summary.h"

#include "services/dictionary/index_key_order.h"

bool IndexPageSummary::Build(const uint8_t* bytes, const IndexPageHeader& header) {
  header_ = header;
  points_.clear();
  text_.clear();
  points_.reserve(header.count / kStep + 1);
  IndexPageCursor cursor;
  cursor.Start(bytes, header);
  while (cursor.Next()) {
    // Indexes 0, 16, 32 and so on become points. The full key is copied because the entry after a
    // point is stored relative to it.
    if (cursor.index() % kStep != 0) continue;
    Point point;
    point.next_at = static_cast<uint32_t>(cursor.next_at());
    point.key_offset = static_cast<uint32_t>(text_.size());
    point.key_length = static_cast<uint32_t>(cursor.key().size());
    point.value1 = cursor.value1();
    point.value2 = cursor.value2();
    point.index = cursor.index();
    text_.insert(text_.end(), cursor.key().begin(), cursor.key().end());
    points_.push_back(point);
  }
  return !cursor.corrupt();
}

IndexPageSummary::Position IndexPageSummary::FindFirstNotLess(const uint8_t* bytes,
                                                              std::wstring_view key,
                                                              IndexPageCursor& cursor,
                                                              bool& has_previous,
                                                              uint32_t& previous_value1) const {
  has_previous = false;
  previous_value1 = 0;
  size_t low = 0;
  size_t high = points_.size();
  // Finds the first point that does not sort before the key. Since equal points move high down,
  // the first of several equal keys is still found.
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    if (CompareIndexKeys(KeyOf(points_[middle]), key) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  // Either the page is empty or its first entry already is the answer, with nothing before it.
  if (low == 0) {
    cursor.Start(bytes, header_);
    if (cursor.Next()) return Position::kFound;
    return cursor.corrupt() ? Position::kCorrupt : Position::kAllLess;
  }
  const Point& start = points_[low - 1];
  // The point before is known to sort lower. If the key lies between entries 16 and 32, low is 2
  // and the walk decodes from 17 to 32 at most.
  cursor.Resume(bytes, header_, start.index, KeyOf(start), start.value1, start.value2,
                start.next_at);
  has_previous = true;
  previous_value1 = start.value1;
  while (cursor.Next()) {
    if (CompareIndexKeys(cursor.key(), key) >= 0) return Position::kFound;
    previous_value1 = cursor.value1();
  }
  return cursor.corrupt() ? Position::kCorrupt : Position::kAllLess;
}
