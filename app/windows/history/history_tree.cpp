/*
 * Mirrors the history in a Win32 tree view, with the address of an entry or a result as the item
 * data of its row. Insert writes that address, GetData reads it back, and the level of the row
 * tells which of the two types it points to. The tree does not own what the rows point to, so a
 * row has to go before its entry does, or its address be checked before it is followed.
 */
#include "app/windows/history/history_tree.h"

#include <iterator>

#include "app/windows/history/history_texts.h"
#include "app/windows/service_icon_list.h"
#include "services/history/history.h"

namespace windows {

// Redrawing is off while the rows are replaced. The whole tree is invalidated afterwards, since
// switching redrawing on again does not repaint it.
void HistoryTree::Fill(const History& history, const std::wstring& lowerFilter, bool favoritesOnly,
                       bool expand) {
  ::SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
  Clear();
  HTREEITEM last = nullptr;
  HistoryPosition position = history.GetHeadPosition();
  // The call moves the position on before the tests below, so their continue goes to the next
  // entry; null ends the loop.
  while (HistoryEntry* entry = history.GetNextEntry(position)) {
    if (favoritesOnly && !entry->favorite) continue;
    if (!EntryMatchesFilter(*entry, lowerFilter)) continue;
    if (HTREEITEM item = AddEntry(*entry, expand)) last = item;
  }
  ::SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(tree_, nullptr, TRUE);
  if (last) Reveal(last);
}

HTREEITEM HistoryTree::AddEntry(HistoryEntry& entry, bool expand) {
  HTREEITEM item = Insert(TVI_ROOT, HistoryDisplayText(entry.text), EntryImage(entry),
                          reinterpret_cast<LPARAM>(&entry), true);
  if (!item) return nullptr;
  // Result rows point into entry.results, so they are good only while its elements stay where they
  // are.
  for (const TranslationRecord& result : entry.results) {
    Insert(item, HistoryDisplayText(result.translation),
           icons_ ? icons_->GetIndex(result.serviceId) : 0, reinterpret_cast<LPARAM>(&result),
           false);
  }
  // Only after the children are in, as a row without children has nothing to expand.
  if (expand) TreeView_Expand(tree_, item, TVE_EXPAND);
  return item;
}

// Only the address is compared, and deleting the entry's row takes its result rows along.
void HistoryTree::RemoveEntry(const HistoryEntry* entry) {
  if (HTREEITEM item = FindEntryItem(entry)) TreeView_DeleteItem(tree_, item);
}

void HistoryTree::Clear() { TreeView_DeleteAllItems(tree_); }

void HistoryTree::UpdateEntryIcon(const HistoryEntry* entry) {
  HTREEITEM item = FindEntryItem(entry);
  if (!item) return;
  TVITEMW data{};
  data.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  data.hItem = item;
  // Both images are set, or the row would show the old icon whenever it is selected.
  data.iImage = data.iSelectedImage = EntryImage(*entry);
  TreeView_SetItem(tree_, &data);
}

void HistoryTree::SelectEntry(const HistoryEntry* entry) {
  HTREEITEM item = entry ? FindEntryItem(entry) : nullptr;
  if (item)
    Reveal(item);
  else
    TreeView_SelectItem(tree_, nullptr);
}

// The last result is brought into view first, which also expands the entry, and the entry second,
// so that the entry wins when both do not fit. In a tree five rows high an entry with three
// results shows whole; with eight results the view moves back up to the entry. The closing scroll
// undoes a sideways shift caused by long rows.
void HistoryTree::Reveal(HTREEITEM item) {
  HTREEITEM lastChild = nullptr;
  for (HTREEITEM child = TreeView_GetChild(tree_, item); child;
       child = TreeView_GetNextSibling(tree_, child))
    lastChild = child;
  if (lastChild) TreeView_EnsureVisible(tree_, lastChild);
  TreeView_EnsureVisible(tree_, item);
  TreeView_SelectItem(tree_, item);
  ::SendMessageW(tree_, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
}

HTREEITEM HistoryTree::FindEntryItem(const HistoryEntry* entry) const {
  for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item))
    if (GetData(item) == reinterpret_cast<LPARAM>(entry)) return item;
  return nullptr;
}

size_t HistoryTree::GetEntryCount() const {
  size_t count = 0;
  for (HTREEITEM item = TreeView_GetRoot(tree_); item; item = TreeView_GetNextSibling(tree_, item))
    ++count;
  return count;
}

std::wstring HistoryTree::GetItemText(HTREEITEM item) const {
  // Rows hold at most the display length and "...".
  wchar_t buffer[kHistoryDisplayLength + 8] = {};
  TVITEMW data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = buffer;
  // The longest row, 256 characters and three dots, takes 260 of the 264 places with its
  // terminator.
  data.cchTextMax = static_cast<int>(std::size(buffer));
  return TreeView_GetItem(tree_, &data) ? std::wstring(buffer) : std::wstring();
}

int HistoryTree::GetItemImage(HTREEITEM item) const {
  TVITEMW data{};
  data.mask = TVIF_IMAGE;
  data.hItem = item;
  return TreeView_GetItem(tree_, &data) ? data.iImage : -1;
}

bool HistoryTree::IsBold(HTREEITEM item) const {
  return (TreeView_GetItemState(tree_, item, TVIS_BOLD) & TVIS_BOLD) != 0;
}

bool HistoryTree::IsExpanded(HTREEITEM item) const {
  return (TreeView_GetItemState(tree_, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

bool HistoryTree::IsEntryItem(HTREEITEM item) const {
  return item && !TreeView_GetParent(tree_, item);
}

HistoryEntry* HistoryTree::GetEntry(HTREEITEM item) const {
  if (!item) return nullptr;
  // The tree is two levels deep, so one step up reaches the entry.
  if (!IsEntryItem(item)) item = TreeView_GetParent(tree_, item);
  return reinterpret_cast<HistoryEntry*>(GetData(item));
}

const TranslationRecord* HistoryTree::GetResult(HTREEITEM item) const {
  if (!item || IsEntryItem(item)) return nullptr;
  return reinterpret_cast<const TranslationRecord*>(GetData(item));
}

HTREEITEM HistoryTree::Insert(HTREEITEM parent, const std::wstring& text, int image, LPARAM data,
                              bool bold) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  // The tree copies the text, so the caller's temporary string may go after the call.
  insert.item.pszText = const_cast<wchar_t*>(text.c_str());
  insert.item.iImage = insert.item.iSelectedImage = image;
  insert.item.lParam = data;
  insert.item.state = bold ? TVIS_BOLD : 0;
  insert.item.stateMask = TVIS_BOLD;
  return TreeView_InsertItem(tree_, &insert);
}

LPARAM HistoryTree::GetData(HTREEITEM item) const {
  TVITEMW data{};
  data.mask = TVIF_PARAM;
  data.hItem = item;
  // 0 when the item cannot be read, which the casts in GetEntry and GetResult turn into null.
  return TreeView_GetItem(tree_, &data) ? data.lParam : 0;
}

int HistoryTree::EntryImage(const HistoryEntry& entry) const {
  if (!icons_) return 0;
  return icons_->GetIndex(entry.favorite ? kFavoriteEntryImageId : kPlainEntryImageId);
}

}  // namespace windows
