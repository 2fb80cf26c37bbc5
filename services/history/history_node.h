// A link of the history's list; only the history itself looks inside.
#pragma once

#include <string>

#include "services/history/history.h"

class HistoryNode {
 public:
  explicit HistoryNode(const std::wstring& text) : entry(text) {}

  HistoryEntry entry;
  HistoryNode* prev = nullptr;
  HistoryNode* next = nullptr;
};
