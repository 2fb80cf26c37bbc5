/*
 * Writes and reads the byte layout of one index page. Append packs entries one after another
 * behind space left for the header, which WriteHeader fills in once the counts are final. On the
 * way back ReadIndexPageHeader checks the totals first, and the cursor then relies on them as
 * bounds while it decodes entries strictly forward, since each key is built on the one before it.
 */
#include "services/dictionary/index_page.h"

#include <algorithm>

namespace {

// Values are stored low byte first whatever the machine's own order: 0x1234 becomes 34 12.
void PutU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t GetU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

IndexPage::IndexPage(size_t page_size, uint16_t level, uint16_t number, uint16_t previous)
    : buffer_(page_size, 0) {
  header_.level = level;
  Reset(number, previous);
}

// The level is kept, so a page started afresh stays on the same level of the tree.
void IndexPage::Reset(uint16_t number, uint16_t previous) {
  std::fill(buffer_.begin(), buffer_.end(), 0);
  header_.count = 0;
  header_.used = 0;
  header_.number = number;
  header_.previous = previous;
  header_.next = 0;
  previous_key_.clear();
  first_key_.clear();
}

bool IndexPage::Append(std::wstring_view key, uint32_t value1, uint32_t value2) {
  size_t shared = 0;
  if (header_.count > 0) {
    // The shared count is stored in one byte, hence the limit. A page's first entry shares
    // nothing, so a page can be decoded without its neighbours.
    size_t limit = std::min({previous_key_.size(), key.size(), kIndexMaxShared});
    while (shared < limit && previous_key_[shared] == key[shared]) ++shared;
  }
  const size_t rest = key.size() - shared;
  // One byte for the shared count, two for the closing zero unit and eight for the values make 11.
  // "abacus" after "abate" shares 3 units and stores 3, which takes 17 bytes.
  const size_t size = 2 * rest + 11;
  // Nothing has been changed yet at this point, so after a refusal the page is still valid and the
  // same entry can go to another one.
  if (kIndexPageHeaderSize + header_.used + size > buffer_.size()) return false;

  uint8_t* at = buffer_.data() + kIndexPageHeaderSize + header_.used;
  *at++ = static_cast<uint8_t>(shared);
  // A zero unit ends the key when it is read back, so keys must not contain one.
  for (size_t i = shared; i < key.size(); ++i, at += 2) PutU16(at, static_cast<uint16_t>(key[i]));
  PutU16(at, 0);
  PutU32(at + 2, value1);
  PutU32(at + 6, value2);

  header_.used = static_cast<uint16_t>(header_.used + size);
  if (header_.count == 0) first_key_.assign(key);
  ++header_.count;
  previous_key_.assign(key);
  return true;
}

void IndexPage::WriteHeader() {
  uint8_t* at = buffer_.data();
  PutU16(at + 0, header_.level);
  PutU16(at + 2, header_.count);
  PutU16(at + 4, header_.used);
  PutU16(at + 6, header_.number);
  PutU16(at + 8, header_.previous);
  PutU16(at + 10, header_.next);
}

bool ReadIndexPageHeader(const uint8_t* bytes, size_t page_size, IndexPageHeader& h) {
  if (page_size < kIndexPageHeaderSize) return false;
  h.level = GetU16(bytes + 0);
  h.count = GetU16(bytes + 2);
  h.used = GetU16(bytes + 4);
  h.number = GetU16(bytes + 6);
  h.previous = GetU16(bytes + 8);
  h.next = GetU16(bytes + 10);
  if (kIndexPageHeaderSize + h.used > page_size) return false;
  // Each entry takes at least 11 bytes.
  return static_cast<size_t>(h.count) * 11 <= h.used;
}

void IndexPageCursor::Start(const uint8_t* bytes, const IndexPageHeader& header) {
  Resume(bytes, header, 0, {}, 0, 0, kIndexPageHeaderSize);
  // Resume has set index 0; -1 puts the cursor before it. The key is empty, so a first entry that
  // claims shared units is found corrupt.
  index_ = -1;
}

void IndexPageCursor::Resume(const uint8_t* bytes, const IndexPageHeader& header, uint16_t index,
                             std::wstring_view key, uint32_t value1, uint32_t value2,
                             size_t next_at) {
  bytes_ = bytes;
  end_ = kIndexPageHeaderSize + header.used;
  count_ = header.count;
  index_ = index;
  at_ = next_at;
  corrupt_ = false;
  key_.assign(key);
  value1_ = value1;
  value2_ = value2;
}

bool IndexPageCursor::Next() {
  if (corrupt_ || index_ + 1 >= count_) return false;
  size_t at = at_;
  // The test for at > end_ comes first because the unsigned difference would wrap around.
  if (at > end_ || end_ - at < 11) return (corrupt_ = true, false);
  const size_t shared = bytes_[at++];
  if (shared > key_.size()) return (corrupt_ = true, false);
  key_.resize(shared);
  // The key's own units run to a zero unit, which must leave room for the values.
  for (;;) {
    // Ten bytes are one unit and both values, so once the zero unit is read the eight value bytes
    // are known to be in bounds.
    if (end_ - at < 10) return (corrupt_ = true, false);
    const wchar_t unit = static_cast<wchar_t>(bytes_[at] | (bytes_[at + 1] << 8));
    at += 2;
    if (unit == 0) break;
    key_.push_back(unit);
  }
  value1_ = GetU32(bytes_ + at);
  value2_ = GetU32(bytes_ + at + 4);
  at_ = at + 8;
  ++index_;
  return true;
}
