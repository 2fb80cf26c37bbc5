// One page of a dictionary index file: a 12-byte header followed by entries
// whose keys are stored after the units they share with the previous key.
// IndexPage builds a page; ParseIndexPage reads one back, checking every
// field against the page's bounds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kIndexPageHeaderSize = 12;
// The most leading units an entry can share with the previous key.
constexpr size_t kIndexMaxShared = 254;

struct IndexPageHeader {
  uint16_t level = 0;
  uint16_t count = 0;
  uint16_t used = 0;
  uint16_t number = 0;
  uint16_t previous = 0;
  uint16_t next = 0;
};

// A page under construction.
class IndexPage {
 public:
  IndexPage(size_t page_size, uint16_t level, uint16_t number, uint16_t previous);

  // Starts the page afresh under another number, empty and zero-filled.
  void Reset(uint16_t number, uint16_t previous);
  // False when the entry does not fit into what is left of the page.
  bool Append(std::wstring_view key, uint32_t value1, uint32_t value2);
  // Puts the header fields into the first bytes of the buffer.
  void WriteHeader();

  IndexPageHeader& header() { return header_; }
  const std::wstring& first_key() const { return first_key_; }
  const std::vector<uint8_t>& bytes() const { return buffer_; }

 private:
  std::vector<uint8_t> buffer_;
  IndexPageHeader header_;
  std::wstring previous_key_;
  std::wstring first_key_;
};

// Reads the header of a page; false when its used bytes pass the page's end
// or its entry count cannot fit into them.
bool ReadIndexPageHeader(const uint8_t* bytes, size_t page_size, IndexPageHeader& header);

// Walks the entries of a page read back, one at a time, by the header's
// count and within its used bytes; every field is checked against them.
class IndexPageCursor {
 public:
  IndexPageCursor() = default;
  // Before the page's first entry.
  void Start(const uint8_t* bytes, const IndexPageHeader& header);
  // On a known entry: its index, its full key and values, and where the
  // entry after it begins.
  void Resume(const uint8_t* bytes, const IndexPageHeader& header, uint16_t index,
              std::wstring_view key, uint32_t value1, uint32_t value2, size_t next_at);

  // Moves to the next entry; false at the page's end or at a corrupt entry.
  bool Next();
  bool corrupt() const { return corrupt_; }

  uint16_t index() const { return static_cast<uint16_t>(index_); }
  std::wstring_view key() const { return key_; }
  uint32_t value1() const { return value1_; }
  uint32_t value2() const { return value2_; }
  size_t next_at() const { return at_; }

 private:
  const uint8_t* bytes_ = nullptr;
  size_t end_ = 0;
  size_t at_ = 0;
  int index_ = -1;
  int count_ = 0;
  bool corrupt_ = false;
  std::wstring key_;
  uint32_t value1_ = 0;
  uint32_t value2_ = 0;
};
