/*
 * Keeps translated texts in a doubly linked list from oldest to newest, with a cursor for
 * navigation and observers that hear of changes. Add groups results under their text and drops old
 * entries to stay within the capacity; Remove and Clear take entries out and reset the cursor. The
 * list owns its nodes, and positions and entry pointers handed out refer directly into them, so
 * they end with the node. Unlink clears a cursor that points at the node it takes out, which keeps
 * the cursor from outliving its entry.
 */
#include "services/history/history.h"

#include <cwctype>

#include "foundation/text/string_util.h"
#include "services/history/history_node.h"

// Text behind the digits is ignored, so " +300 items" gives 300. "0", "-5" and an empty value give
// the default.
size_t HistoryCapacityFromOption(const std::wstring& value) {
  size_t i = 0;
  while (i < value.size() && std::iswspace(value[i])) ++i;
  if (i < value.size() && value[i] == L'+') ++i;
  size_t number = 0;
  bool digits = false;
  for (; i < value.size() && value[i] >= L'0' && value[i] <= L'9'; ++i) {
    digits = true;
    // Saturate rather than wrap, so a huge number still means "as many as allowed".
    if (number <= kMaxHistoryCapacity) number = number * 10 + (value[i] - L'0');
  }
  if (!digits || number < 1) return kDefaultHistoryCapacity;
  return number > kMaxHistoryCapacity ? kMaxHistoryCapacity : number;
}

// Only the service and the language pair are compared; a differing translation still counts as
// present.
bool HistoryEntry::HasResult(const TranslationRecord& record) const {
  for (const TranslationRecord& result : results) {
    if (result.serviceId == record.serviceId && result.source == record.source &&
        result.target == record.target)
      return true;
  }
  return false;
}

History::~History() {
  // Observers are gone by process exit, so the entries go without notices.
  DestroyAll();
  observers_.clear();
}

template <class Call>
void History::Notify(Call call) {
  // A copy, so that an observer may remove itself while it is told.
  const std::vector<common::HistoryObserver*> observers = observers_;
  // An observer added during the round is not in the copy and is first told at the next notice.
  for (common::HistoryObserver* observer : observers) call(observer);
}

void History::AddObserver(common::HistoryObserver* observer) {
  if (observer) base::AddObserver(observers_, observer);
}

void History::RemoveObserver(common::HistoryObserver* observer) {
  base::RemoveObserver(observers_, observer);
}

// The node must not be in the list already, since its links are overwritten.
void History::Append(HistoryNode* node) {
  node->prev = tail_;
  node->next = nullptr;
  if (tail_)
    tail_->next = node;
  else
    head_ = node;
  tail_ = node;
  ++count_;
}

void History::Unlink(HistoryNode* node) {
  if (node->prev)
    node->prev->next = node->next;
  else
    head_ = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    tail_ = node->prev;
  node->prev = node->next = nullptr;
  --count_;
  if (current_ == node) current_ = nullptr;
}

// The node must be unlinked first, or its neighbours would keep pointing at it.
void History::Destroy(HistoryNode* node) { delete node; }

// Gives no notices; Clear sends a single one for the whole list afterwards.
void History::DestroyAll() {
  HistoryNode* node = head_;
  while (node) {
    // The link is read before the node that holds it is deleted.
    HistoryNode* next = node->next;
    delete node;
    node = next;
  }
  head_ = tail_ = current_ = nullptr;
  count_ = 0;
}

void History::MoveToTail(HistoryNode* node) {
  if (node == tail_) return;
  // Unlink clears the cursor if it is on this node, so the cursor is saved and put back: moving an
  // entry does not change which one is current.
  HistoryNode* current = current_;
  Unlink(node);
  Append(node);
  current_ = current;
}

void History::RemoveNode(HistoryNode* node) {
  HistoryEntry* entry = &node->entry;
  // Observers are told while the entry is still in the list and its memory is valid.
  Notify([entry](common::HistoryObserver* o) { o->OnEntryRemoved(entry); });
  Unlink(node);
  Destroy(node);
}

bool History::Add(const TranslationRecord* record) {
  if (!record || record->IsError() || record->text.size() > kMaxHistoryTextLength) return false;

  // Searches from the newest end for an exact match, line breaks included, unlike FindByText.
  HistoryNode* found = tail_;
  while (found && found->entry.text != record->text) found = found->prev;

  // Room is made even when the record joins an entry, but never by dropping
  // that entry: its earlier results and favourite flag would go with it.
  while (head_ && count_ >= capacity_) {
    // The loop may drop several entries, since SetCapacity removes none itself: 200 entries under
    // a capacity lowered to 50 shrink to 49, leaving room for one. If the matching entry is the
    // oldest, the second oldest goes instead.
    HistoryNode* oldest = head_ != found ? head_ : head_->next;
    // With a capacity of 1 and the match as the sole entry there is nothing else to drop, so the
    // limit gives way.
    if (!oldest) break;
    Unlink(oldest);
    HistoryEntry* entry = &oldest->entry;
    // The node is out of the list by now but not yet deleted, so observers can still read the
    // entry.
    Notify([entry](common::HistoryObserver* o) { o->OnEntryRemoved(entry); });
    Destroy(oldest);
  }

  TranslationRecord result;
  result.serviceId = record->serviceId;
  result.source = record->source;
  result.target = record->target;
  result.translation = record->translation;

  if (found) {
    HistoryEntry* entry = &found->entry;
    if (entry->HasResult(*record)) {
      // The first translation of a pair is the one kept.
      if (found != tail_) {
        MoveToTail(found);
        // Sent only when the order changed; a repeat of the newest entry's known result passes
        // silently.
        Notify([entry](common::HistoryObserver* o) { o->OnEntryUpdated(entry); });
      }
      return true;
    }
    entry->results.push_back(std::move(result));
    Notify([entry](common::HistoryObserver* o) { o->OnEntryUpdated(entry); });
  } else {
    HistoryNode* node = new HistoryNode(record->text);
    node->entry.results.push_back(std::move(result));
    Append(node);
    HistoryEntry* entry = &node->entry;
    Notify([entry](common::HistoryObserver* o) { o->OnEntryAdded(entry); });
  }
  Navigate(kHistoryNewest);
  return true;
}

void History::Remove(HistoryEntry* entry) {
  // The entry is matched by address and not read, so a pointer that is not in the list is simply
  // ignored.
  HistoryPosition position = FindPosition(entry);
  if (!position) return;
  RemoveNode(position);
  Navigate(kHistoryReset);
}

void History::Clear(bool keepFavorites) {
  if (keepFavorites) {
    bool removed = false;
    HistoryNode* node = head_;
    while (node) {
      // RemoveNode deletes the node, so its successor is fetched beforehand.
      HistoryNode* next = node->next;
      if (!node->entry.favorite) {
        RemoveNode(node);
        removed = true;
      }
      node = next;
    }
    if (removed) {
      Navigate(kHistoryReset);
      return;
    }
  }
  // Reached without keepFavorites, or when each entry was a favourite. Observers get one notice,
  // after the entries are gone, instead of one for each.
  DestroyAll();
  Notify([](common::HistoryObserver* o) { o->OnHistoryCleared(); });
  Navigate(kHistoryReset);
}

HistoryEntry* History::Navigate(int kind, HistoryPosition position) {
  if (!head_) {
    // Removing the last entry ends in a reset on an empty list, and observers must still learn
    // that nothing is current. Other moves on an empty list are silent.
    if (kind == kHistoryReset)
      Notify([](common::HistoryObserver* o) { o->OnCurrentEntryChanged(nullptr); });
    return nullptr;
  }
  HistoryEntry* result = nullptr;
  switch (kind) {
    case kHistoryBack:
      // Without a cursor, the first step back shows the newest entry. For a, b, c, repeated calls
      // give c, b, a and then stay on a.
      if (!current_)
        current_ = tail_;
      else if (current_->prev)
        current_ = current_->prev;
      result = &current_->entry;
      break;
    case kHistoryForward:
      // Without a cursor there is nothing to go forward from, and the result is null.
      if (current_) {
        if (current_->next) current_ = current_->next;
        result = &current_->entry;
      }
      break;
    case kHistoryNewest:
      current_ = tail_;
      result = &current_->entry;
      break;
    case kHistorySetPosition:
      // The position must belong to this list, which is not checked here; null clears the cursor.
      current_ = position;
      result = GetEntryAt(position);
      break;
    case kHistoryReset:
      current_ = nullptr;
      break;
    default:
      break;
  }
  // Sent even when the cursor stayed where it was, as at either end of the list.
  Notify([result](common::HistoryObserver* o) { o->OnCurrentEntryChanged(result); });
  return result;
}

// Also true without a cursor, because going back then leads to the newest entry.
bool History::CanGoBack() const { return head_ && current_ != head_; }

bool History::CanGoForward() const { return head_ && current_ && current_ != tail_; }

HistoryEntry* History::FindByText(const std::wstring& text) const {
  if (text.empty() || text.size() > kMaxHistoryTextLength) return nullptr;
  for (HistoryNode* node = head_; node; node = node->next) {
    if (EqualsIgnoringLineBreaks(node->entry.text.c_str(), text.c_str())) return &node->entry;
  }
  return nullptr;
}

// A given entry is toggled directly and the text is then ignored.
bool History::ToggleFavorite(const std::wstring& text, HistoryEntry* entry) {
  if (!entry) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::iswspace(text[first])) ++first;
    while (last > first && std::iswspace(text[last - 1])) --last;
    // A text of white space alone becomes empty here, which FindByText rejects.
    entry = FindByText(text.substr(first, last - first));
    if (!entry) return false;
  }
  entry->favorite = !entry->favorite;
  Notify([entry](common::HistoryObserver* o) { o->OnFavoriteChanged(entry); });
  return true;
}

bool History::IsFavorite(const std::wstring& text) const {
  const HistoryEntry* entry = FindByText(text);
  return entry && entry->favorite;
}

HistoryEntry* History::GetNextEntry(HistoryPosition& position) const {
  if (!position) return nullptr;
  HistoryEntry* entry = &position->entry;
  // The position moves on before the entry is returned, so a caller may remove that entry and
  // continue the walk.
  position = position->next;
  return entry;
}

HistoryEntry* History::GetEntryAt(HistoryPosition position) const {
  return position ? &position->entry : nullptr;
}

HistoryPosition History::FindPosition(const HistoryEntry* entry) const {
  if (!entry) return nullptr;
  for (HistoryNode* node = head_; node; node = node->next) {
    if (&node->entry == entry) return node;
  }
  return nullptr;
}

History& GetHistory() {
  // Built at the first call and destroyed at process exit.
  static History history;
  return history;
}
