#pragma once

#include "foundation/base/observer.h"

namespace common {

struct HistoryEntry;

// Notifications of the translation history; each default does nothing, so an
// observer overrides only what it needs.
class HistoryObserver : public base::Observer {
 public:
  virtual void OnEntryAdded(int index) {}
  virtual void OnEntryRemoved(int index) {}
  virtual void OnEntryUpdated(int index) {}
  virtual void OnHistoryCleared() {}
  virtual void OnCurrentEntryChanged(int index) {}
  virtual void OnFavoriteChanged(int index) {}
};

}  // namespace common
