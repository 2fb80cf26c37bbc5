// The UI thread's one message loop and the process-wide list of message
// filters that windows register for keyboard navigation and accelerators.
#pragma once

#include <windows.h>

#include <cstddef>

namespace common {

class MessageFilter {
 public:
  // True when the filter consumed the message.
  virtual bool PreTranslateMessage(MSG& msg) = 0;

 protected:
  ~MessageFilter() = default;
};

}  // namespace common

// The filter list: a growable array that does not own its filters.
class MessageFilterList {
 public:
  MessageFilterList() = default;
  MessageFilterList(const MessageFilterList&) = delete;
  MessageFilterList& operator=(const MessageFilterList&) = delete;
  ~MessageFilterList();

  bool Add(common::MessageFilter* filter);
  bool Remove(common::MessageFilter* filter);
  size_t count() const { return count_; }
  common::MessageFilter* at(size_t index) const { return index < count_ ? items_[index] : nullptr; }

 private:
  common::MessageFilter** items_ = nullptr;
  size_t count_ = 0;
  size_t capacity_ = 0;
};

MessageFilterList& GetMessageFilters();

bool AddMessageFilter(common::MessageFilter* filter);
bool RemoveMessageFilter(common::MessageFilter* filter);

// Offers the message to the filters, the most recently added first; true
// when one consumed it. For callers that pump messages themselves.
bool PreTranslateWithFilters(MSG& msg);

// Runs until WM_QUIT and returns its exit code.
int RunMessageLoop();
