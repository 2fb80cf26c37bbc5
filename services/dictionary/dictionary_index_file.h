// A disk B-tree over the headwords of one offline dictionary: built once
// bottom-up from sorted keys, then opened read-only for exact and prefix
// searches. Each key maps to two 32-bit values chosen by the caller.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/unique_handle.h"
#include "services/dictionary/dictionary_header.h"
#include "services/dictionary/index_key_order.h"
#include "services/dictionary/index_page.h"
#include "services/dictionary/index_page_summary.h"

struct IndexSearchResult {
  std::wstring key;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
};

class DictionaryIndexFile {
 public:
  static constexpr uint32_t kPageSize = 65536;
  static constexpr uint32_t kVersion = 1;
  static constexpr size_t kHeaderSize = 20;
  // Smaller pages cannot hold a useful key; such a header is corrupt.
  static constexpr uint32_t kMinPageSize = 4096;
  static constexpr size_t kMaxLevels = 100;

  DictionaryIndexFile() = default;
  DictionaryIndexFile(const DictionaryIndexFile&) = delete;
  DictionaryIndexFile& operator=(const DictionaryIndexFile&) = delete;
  ~DictionaryIndexFile() = default;

  // Writes a new index (replacing any file at the path) from entries given in
  // index order. The file is closed again, ready for Open; a failed build
  // leaves no file behind.
  bool Create(const std::wstring& path, const std::vector<IndexEntry>& entries,
              const std::string& user_data);
  bool Open(const std::wstring& path);
  void Close();
  bool IsOpen() const { return file_.valid(); }
  // Set once a search met a page that does not read back as the index
  // wrote it; such an index should be built again.
  bool corrupt() const { return corrupt_; }

  // Entries whose key equals the key (exact) or begins with it. The first
  // match is always returned, further ones while fewer than max are held.
  bool Search(std::wstring_view key, size_t max_results, bool exact,
              std::vector<IndexSearchResult>& results);

  const std::string& user_data() const { return user_data_; }
  bool LoadHeaderStrings(DictionaryHeaderStrings& strings) const;
  static std::string SaveHeaderStrings(const DictionaryHeaderStrings& strings);

 private:
  // The page's bytes and summary, from memory when an earlier search kept them.
  bool LoadPage(uint32_t number, const uint8_t*& bytes, IndexPageSummary*& page);
  bool ReadPage(uint32_t number, const uint8_t*& bytes, IndexPageSummary*& page);
  bool BuildTree(HANDLE file, uint64_t base, const std::vector<IndexEntry>& entries,
                 uint16_t& root);

  platform::FileHandle file_;
  uint16_t root_ = 0;
  uint32_t page_size_ = 0;
  uint32_t page_count_ = 0;
  bool corrupt_ = false;
  std::string user_data_;
  std::vector<uint8_t> page_buffer_;
  // By page number; filled as searches visit pages.
  std::vector<std::unique_ptr<IndexPageSummary>> summaries_;
};
