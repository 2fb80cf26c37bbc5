// An offline dictionary: its header texts and look-ups of headwords.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "services/dictionary/dictionary_header.h"

namespace dictionary {

struct DictionaryResult {
  std::wstring headword;
  std::wstring article;
};
using DictionaryResults = std::vector<DictionaryResult>;

class Dictionary {
 public:
  Dictionary() = default;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;
  virtual ~Dictionary() = default;

  virtual bool Open(const std::wstring& path, const std::wstring& index_path) { return false; }
  // Empties the results first; true when at least one was found.
  virtual bool Lookup(const std::wstring& word, size_t max_results, bool exact,
                      DictionaryResults& results) {
    results.clear();
    return false;
  }
  virtual void Close() = 0;

  const std::wstring& source_language() const { return header_.source_language; }
  const std::wstring& target_language() const { return header_.target_language; }
  const std::wstring& title() const { return header_.title; }
  const std::wstring& description() const { return header_.description; }
  // A PNG beside the dictionary; empty when there is none or when the index
  // was opened from disk rather than built.
  const std::wstring& icon_path() const { return icon_path_; }

 protected:
  DictionaryHeaderStrings header_;
  std::wstring icon_path_;
};

}  // namespace dictionary
