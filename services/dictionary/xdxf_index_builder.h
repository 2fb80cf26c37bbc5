// One pass over an ".xdxf" file in blocks: its header texts and, for every
// article, its headword key with the article's byte offset and length.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "services/dictionary/dictionary_header.h"
#include "services/dictionary/index_key_order.h"

namespace dictionary {

class XdxfIndexBuilder {
 public:
  static constexpr size_t kBlockSize = 1048576;

  // Reads the whole file; false when it is empty, unreadable, larger than the
  // index can address, has a block without line breaks, lacks the language
  // fields, or holds no article.
  bool Scan(const std::wstring& path);

  const DictionaryHeaderStrings& header() const { return header_; }
  const std::wstring& icon_path() const { return icon_path_; }
  // The entries in file order; their keys point into the builder's pool, so
  // they live as long as the builder.
  std::vector<IndexEntry> TakeEntries();

 private:
  void ReadHeader(const std::string_view block, const std::wstring& path);
  // Scans one block that starts at the file offset; returns the offset where
  // the next block must start (the end of the block, or an article whose
  // headword the block cuts off).
  uint64_t ScanBlock(std::string_view block, uint64_t block_offset, bool cut);

  DictionaryHeaderStrings header_;
  bool have_languages_ = false;
  std::wstring icon_path_;
  // Keys stay where they were put: the pool grows by whole chunks.
  wchar_t* PoolKey(const std::wstring& key);

  std::vector<std::unique_ptr<wchar_t[]>> chunks_;
  size_t chunk_used_ = 0;
  size_t chunk_size_ = 0;
  // value2 (the length) is filled in once the next article's offset is known.
  std::vector<IndexEntry> entries_;
  uint64_t last_article_end_ = 0;
  uint64_t file_size_ = 0;
  std::wstring key_;
  std::wstring scratch_;
};

}  // namespace dictionary
