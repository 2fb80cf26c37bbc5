/*
 * Pumps the thread's messages and lets registered filters take each one before it is translated
 * and dispatched. The filters sit in one process-wide list that grows by doubling and stores bare
 * pointers, so a filter has to be removed before it is destroyed. Callers with their own loop
 * reach the same list through PreTranslateWithFilters.
 */
#include "app/message_loop.h"

#include <cstdint>
#include <cstdlib>

MessageFilterList::~MessageFilterList() { std::free(items_); }

bool MessageFilterList::Add(common::MessageFilter* filter) {
  if (count_ == capacity_) {
    size_t grown = capacity_ == 0 ? 1 : capacity_ * 2;
    if (grown < capacity_ || grown > SIZE_MAX / sizeof(common::MessageFilter*)) return false;
    // Kept in a separate variable, because a failed realloc leaves the old block valid and items_
    // must go on pointing to it.
    void* items = std::realloc(items_, grown * sizeof(common::MessageFilter*));
    if (!items) return false;
    items_ = static_cast<common::MessageFilter**>(items);
    capacity_ = grown;
  }
  items_[count_++] = filter;
  return true;
}

bool MessageFilterList::Remove(common::MessageFilter* filter) {
  for (size_t i = 0; i < count_; ++i) {
    if (items_[i] != filter) continue;
    // Closing the gap by shifting keeps the order of adding, on which the newest-first offer
    // depends. A filter added twice loses just its earlier entry.
    for (size_t j = i + 1; j < count_; ++j) items_[j - 1] = items_[j];
    --count_;
    return true;
  }
  return false;
}

MessageFilterList& GetMessageFilters() {
  static MessageFilterList filters;
  return filters;
}

bool AddMessageFilter(common::MessageFilter* filter) { return GetMessageFilters().Add(filter); }

bool RemoveMessageFilter(common::MessageFilter* filter) {
  return GetMessageFilters().Remove(filter);
}

bool PreTranslateWithFilters(MSG& msg) {
  MessageFilterList& filters = GetMessageFilters();
  // A filter may add or remove filters while it runs, so the count is read
  // again at every step and no position past the end is ever read.
  for (size_t position = filters.count(); position > 0; --position) {
    // If the filter at position 3 of 3 removes two filters, the count is 1: position 2 is skipped
    // and position 1 still runs.
    if (position > filters.count()) continue;
    common::MessageFilter* filter = filters.at(position - 1);
    if (filter && filter->PreTranslateMessage(msg)) return true;
  }
  return false;
}

int RunMessageLoop() {
  MSG msg;
  for (;;) {
    BOOL result = ::GetMessageW(&msg, nullptr, 0, 0);
    if (result == -1) continue;
    if (result == 0) return static_cast<int>(msg.wParam);
    if (PreTranslateWithFilters(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}
