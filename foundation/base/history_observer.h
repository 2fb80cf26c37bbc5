#pragma once

#include "foundation/base/observer.h"

class HistoryEntry;

namespace common {

// Notifications of the translation history; each default does nothing, so an
// observer overrides only what it needs. An entry handed over stays valid
// until the observer hears it removed or the history cleared.
class HistoryObserver : public base::Observer {
 public:
  virtual void OnEntryAdded(HistoryEntry* entry) {}
  // Comes before the entry is destroyed.
  virtual void OnEntryRemoved(HistoryEntry* entry) {}
  // A result was appended, or the entry became the newest.
  virtual void OnEntryUpdated(HistoryEntry* entry) {}
  virtual void OnHistoryCleared() {}
  // Null when the cursor was reset or moved to nothing.
  virtual void OnCurrentEntryChanged(HistoryEntry* entry) {}
  virtual void OnFavoriteChanged(HistoryEntry* entry) {}
};

}  // namespace common
