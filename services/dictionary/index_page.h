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

// A page read back: every key in full, one after another in one buffer.
struct ParsedIndexPage {
  struct Item {
    uint32_t offset;  // into text
    uint32_t length;
    uint32_t value1;
    uint32_t value2;
  };
  IndexPageHeader header;
  std::vector<wchar_t> text;
  std::vector<Item> items;

  std::wstring_view Key(size_t i) const {
    return std::wstring_view(text.data() + items[i].offset, items[i].length);
  }
};

// Reads the page's entries by its header's count, within its used bytes.
// False when any field points outside the page or contradicts another.
bool ParseIndexPage(const uint8_t* bytes, size_t page_size, ParsedIndexPage& page);
