// An offline dictionary in the XDXF format. Its headwords are indexed on disk
// on first use; look-ups read only the articles they find, straight out of
// the ".xdxf" file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/unique_handle.h"
#include "services/dictionary/dictionary.h"
#include "services/dictionary/dictionary_index_file.h"

namespace dictionary {

class XdxfDictionary : public Dictionary {
 public:
  XdxfDictionary() = default;
  ~XdxfDictionary() override;

  bool Open(const std::wstring& path, const std::wstring& index_path) override;
  bool Lookup(const std::wstring& word, size_t max_results, bool exact,
              DictionaryResults& results) override;
  void Close() override;
  bool IsOpen() const { return file_.valid(); }

  // Every result's article as HTML, joined by an empty line.
  static std::wstring RenderArticles(const DictionaryResults& results,
                                     const std::wstring& stylesheet_path);
  // One article through the stylesheet; the article text itself, escaped,
  // when the transformation fails.
  static std::wstring TransformArticle(const std::wstring& stylesheet_path,
                                       const std::wstring& article);

 private:
  bool BuildIndex(const std::wstring& path, const std::wstring& index_path);
  // Once per opening: an index that a look-up found corrupt, or out of step
  // with the dictionary, is built again from the dictionary.
  bool RebuildIndex();
  bool ReadArticle(uint32_t offset, uint32_t length, std::wstring& article);

  platform::FileHandle file_;
  uint64_t file_size_ = 0;
  DictionaryIndexFile index_;
  std::wstring path_;
  std::wstring index_path_;
  bool index_built_ = false;
};

}  // namespace dictionary
