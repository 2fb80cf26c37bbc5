// The words looked up in the dictionary window, for its Back and Forward
// buttons; kept in "DictionaryHistory.json".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/settings/broken_file_keeper.h"

constexpr size_t kMaxDictionaryHistoryEntries = 100;
constexpr size_t kMaxDictionaryHistoryTextLength = 1024;

class DictionaryHistory {
 public:
  // An equal entry moves to the newest place; empty and overlong texts are
  // not recorded.
  void Add(const std::wstring& text);
  // Keeps the newest entries and puts the cursor after them.
  void Trim();

  bool CanGoBack(const std::wstring& currentText) const;
  // Steps back over entries equal to the shown text.
  bool Back(const std::wstring& currentText, std::wstring& text);
  bool CanGoForward() const;
  bool Forward(std::wstring& text);
  void Clear();

  // "DictionaryHistory.json" in the data folder.
  bool Load();
  bool Save() const;
  bool LoadFrom(const std::wstring& path);
  bool SaveTo(const std::wstring& path) const;

  const std::vector<std::wstring>& entries() const { return entries_; }
  size_t cursor() const { return cursor_; }

 private:
  std::vector<std::wstring> entries_;
  // An index into the entries; their count when after the newest.
  size_t cursor_ = 0;
  // A file that did not read cleanly is kept beside at the next save.
  mutable settings::BrokenFileKeeper brokenFile_;
};
