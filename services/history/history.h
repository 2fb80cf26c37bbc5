// The translation history: the texts the user translated, each with the
// results of the services that translated it, kept in "History.json". Used on
// the UI thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/base/history_observer.h"
#include "foundation/settings/broken_file_keeper.h"
#include "services/script/translation_record.h"

// Texts longer than this are neither recorded nor looked up.
constexpr size_t kMaxHistoryTextLength = 2048;
constexpr size_t kDefaultHistoryCapacity = 200;
constexpr size_t kMaxHistoryCapacity = 10000;

// The capacity that a "history-limit" value asks for: a number of at least 1
// (larger ones are cut to the maximum); anything else gives the default.
size_t HistoryCapacityFromOption(const std::wstring& value);

class HistoryEntry {
 public:
  HistoryEntry() = default;
  explicit HistoryEntry(const std::wstring& entryText) : text(entryText) {}

  // The same service and language pair already gave a result.
  bool HasResult(const TranslationRecord& record) const;

  std::wstring text;
  // In the order in which they arrived; each holds the service, the language
  // pair and the translation only.
  std::vector<TranslationRecord> results;
  bool favorite = false;
};

// A place in the history's list; it stays valid while its entry is there.
class HistoryNode;
using HistoryPosition = HistoryNode*;

enum HistoryNavigation {
  kHistoryBack = 0,
  kHistoryForward = 1,
  kHistoryNewest = 2,
  kHistorySetPosition = 3,
  kHistoryReset = 4,
};

class History {
 public:
  History() = default;
  History(const History&) = delete;
  History& operator=(const History&) = delete;
  ~History();

  // Records one successful result; false (and nothing changed) for a missing
  // or error record or a text that is too long.
  bool Add(const TranslationRecord* record);
  // Nothing happens for an entry that is not in the list.
  void Remove(HistoryEntry* entry);
  // With keepFavorites only the other entries go; when there are none of
  // those, everything goes.
  void Clear(bool keepFavorites);

  HistoryEntry* Navigate(int kind, HistoryPosition position = nullptr);
  bool CanGoBack() const;
  bool CanGoForward() const;

  // The oldest entry with the text, line breaks ignored on both sides.
  HistoryEntry* FindByText(const std::wstring& text) const;
  // Without an entry the trimmed text is looked up; false when none has it.
  bool ToggleFavorite(const std::wstring& text, HistoryEntry* entry);
  bool IsFavorite(const std::wstring& text) const;

  // The oldest entry's position (null when empty); GetNextEntry walks from it
  // towards the newest, the position ending null.
  HistoryPosition GetHeadPosition() const { return head_; }
  HistoryPosition GetTailPosition() const { return tail_; }
  HistoryEntry* GetNextEntry(HistoryPosition& position) const;
  HistoryEntry* GetEntryAt(HistoryPosition position) const;
  HistoryPosition FindPosition(const HistoryEntry* entry) const;

  HistoryPosition GetCurrentPosition() const { return current_; }
  HistoryEntry* GetCurrentEntry() const { return GetEntryAt(current_); }
  size_t GetCount() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  size_t GetCapacity() const { return capacity_; }
  // At least one entry always fits.
  void SetCapacity(size_t capacity) { capacity_ = capacity ? capacity : 1; }

  // "History.json" in the data folder.
  bool Load();
  bool Save() const;
  // The same against a given file.
  bool LoadFrom(const std::wstring& path);
  bool SaveTo(const std::wstring& path) const;

  void AddObserver(common::HistoryObserver* observer);
  void RemoveObserver(common::HistoryObserver* observer);

 private:
  void Append(HistoryNode* node);
  // Takes the node out of the list; the cursor forgets it.
  void Unlink(HistoryNode* node);
  void Destroy(HistoryNode* node);
  void DestroyAll();
  void MoveToTail(HistoryNode* node);
  void RemoveNode(HistoryNode* node);

  template <class Call>
  void Notify(Call call);

  std::vector<common::HistoryObserver*> observers_;
  HistoryNode* head_ = nullptr;
  HistoryNode* tail_ = nullptr;
  HistoryNode* current_ = nullptr;
  size_t count_ = 0;
  size_t capacity_ = kDefaultHistoryCapacity;
  // A file that did not read cleanly is kept beside at the next save.
  mutable settings::BrokenFileKeeper brokenFile_;
};

History& GetHistory();
