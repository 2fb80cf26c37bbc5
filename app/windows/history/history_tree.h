// The history window's tree: one bold row per history entry (its icon says
// whether it is a favourite) with one child row per service result. Each row
// carries its entry or its result as item data.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "foundation/service_registry/service_info.h"

class History;
class HistoryEntry;
class TranslationRecord;

namespace windows {

class ServiceIconList;

// The image ids of the two entry icons beside the service ids.
constexpr ServiceId kFavoriteEntryImageId = 9903001;
constexpr ServiceId kPlainEntryImageId = 9903002;

class HistoryTree {
 public:
  void Attach(HWND tree, const ServiceIconList* icons) {
    tree_ = tree;
    icons_ = icons;
  }
  HWND hwnd() const { return tree_; }

  // Lists the entries, oldest first, that pass the filter (lower-cased) and
  // the favourites switch, and selects the last one listed.
  void Fill(const History& history, const std::wstring& lowerFilter, bool favoritesOnly,
            bool expand);
  // Appends the entry's row and its results' rows.
  HTREEITEM AddEntry(HistoryEntry& entry, bool expand);
  void RemoveEntry(const HistoryEntry* entry);
  void Clear();
  void UpdateEntryIcon(const HistoryEntry* entry);
  // Reveals the entry's row with its last result and makes it the selection;
  // a row that is not listed clears the selection.
  void SelectEntry(const HistoryEntry* entry);

  HTREEITEM FindEntryItem(const HistoryEntry* entry) const;
  HTREEITEM GetSelection() const { return TreeView_GetSelection(tree_); }
  HTREEITEM GetFirstEntryItem() const { return TreeView_GetRoot(tree_); }
  HTREEITEM GetNextItem(HTREEITEM item) const { return TreeView_GetNextSibling(tree_, item); }
  HTREEITEM GetFirstChild(HTREEITEM item) const { return TreeView_GetChild(tree_, item); }
  size_t GetEntryCount() const;
  std::wstring GetItemText(HTREEITEM item) const;
  int GetItemImage(HTREEITEM item) const;
  bool IsBold(HTREEITEM item) const;
  bool IsExpanded(HTREEITEM item) const;

  // Rows on the top level are entries, their children results.
  bool IsEntryItem(HTREEITEM item) const;
  // The entry of an entry row, or of a result row's parent.
  HistoryEntry* GetEntry(HTREEITEM item) const;
  // Null for an entry row.
  const TranslationRecord* GetResult(HTREEITEM item) const;

 private:
  HTREEITEM Insert(HTREEITEM parent, const std::wstring& text, int image, LPARAM data, bool bold);
  LPARAM GetData(HTREEITEM item) const;
  void Reveal(HTREEITEM item);
  int EntryImage(const HistoryEntry& entry) const;

  HWND tree_ = nullptr;
  const ServiceIconList* icons_ = nullptr;
};

}  // namespace windows
