/*
 * Keeps looked-up words from oldest to newest, with a cursor that Back and Forward move through
 * them. Add and LoadFrom both finish with Trim, which enforces the size limit and puts the cursor
 * behind the newest word, so Forward has nothing to offer until Back has moved. Saving writes the
 * words in the same order, and the cursor is not stored.
 */
#include "services/history/dictionary_history.h"

#include <algorithm>
#include <memory>

#include "foundation/json/array.h"
#include "foundation/json/writer.h"
#include "foundation/paths/data_folder.h"
#include "foundation/text/text_file.h"

void DictionaryHistory::Add(const std::wstring& text) {
  if (text.empty() || text.size() > kMaxDictionaryHistoryTextLength) return;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), text), entries_.end());
  entries_.push_back(text);
  Trim();
}

void DictionaryHistory::Trim() {
  // The test keeps the subtraction within the list: 101 entries lose the oldest one, while 40 are
  // left alone.
  if (entries_.size() > kMaxDictionaryHistoryEntries)
    entries_.erase(entries_.begin(), entries_.end() - kMaxDictionaryHistoryEntries);
  cursor_ = entries_.size();
}

bool DictionaryHistory::CanGoBack(const std::wstring& currentText) const {
  // A single entry is worth going back to only when it is not already shown;
  // once the cursor has reached it there is nothing before it.
  if (entries_.size() == 1) return cursor_ > 0 && entries_[0] != currentText;
  return cursor_ > 0;
}

bool DictionaryHistory::Back(const std::wstring& currentText, std::wstring& text) {
  // With a, b, c, the cursor at 3 and c shown, the first step lands on c and is skipped, and the
  // second returns b. On false the output is untouched, though the cursor may have moved.
  while (CanGoBack(currentText)) {
    --cursor_;
    if (entries_[cursor_] != currentText) {
      text = entries_[cursor_];
      return true;
    }
  }
  return false;
}

// Adding on the left avoids the wrap that size minus one would cause for an empty list.
bool DictionaryHistory::CanGoForward() const { return cursor_ + 1 < entries_.size(); }

bool DictionaryHistory::Forward(std::wstring& text) {
  if (!CanGoForward()) return false;
  ++cursor_;
  text = entries_[cursor_];
  return true;
}

void DictionaryHistory::Clear() {
  entries_.clear();
  cursor_ = 0;
}

bool DictionaryHistory::Load() {
  std::wstring path;
  if (!GetDictionaryHistoryFilePath(path)) return false;
  return LoadFrom(path);
}

bool DictionaryHistory::LoadFrom(const std::wstring& path) {
  std::unique_ptr<json::Value> root;
  // A missing file is a normal first start: it counts as success and leaves the entries as they
  // are.
  if (brokenFile_.Read(path, root) == settings::BrokenFileKeeper::ReadResult::kMissing) return true;
  const json::Array* words = nullptr;
  if (!root || !root->GetArray(&words)) {
    // The mark is left for BeforeSave to act on. The entries in memory are still intact, since
    // they are cleared only after this check.
    brokenFile_.MarkBroken();
    return false;
  }
  entries_.clear();
  for (const auto& element : words->elements()) {
    std::wstring word;
    // Elements that are not strings are skipped and the rest still load.
    if (element->GetString(&word)) entries_.push_back(std::move(word));
  }
  Trim();
  return true;
}

bool DictionaryHistory::Save() const {
  std::wstring path;
  if (!GetDictionaryHistoryFilePath(path)) return false;
  return SaveTo(path);
}

bool DictionaryHistory::SaveTo(const std::wstring& path) const {
  json::Array root;
  root.Reserve(entries_.size());
  for (const std::wstring& word : entries_) root.Push(new json::String(word));
  std::wstring text;
  json::WriteCompact(&root, text);
  // The file is written only if BeforeSave succeeds.
  return brokenFile_.BeforeSave(path) && WriteTextFile(path, text);
}
