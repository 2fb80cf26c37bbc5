/*
 * Holds the one process-wide update record behind a reader-writer lock, so that readers share it
 * and a replacement waits for them.
 */
#include "app/update/update_info.h"

#include <utility>

#include "platform/win/reader_writer_lock.h"

namespace {

struct UpdateInfoStore {
  platform::ReaderWriterLock lock;
  UpdateInfo info;
};

UpdateInfoStore& Store() {
  static UpdateInfoStore store;
  return store;
}

}  // namespace

UpdateInfo GetUpdateInfo() {
  UpdateInfoStore& store = Store();
  platform::SharedLock hold(store.lock);
  // The copy is made before the lock's guard is destroyed, so no reader sees half a replacement.
  return store.info;
}

void SetUpdateInfo(UpdateInfo info) {
  UpdateInfoStore& store = Store();
  platform::ExclusiveLock hold(store.lock);
  store.info = std::move(info);
}

void ClearUpdateInfo() { SetUpdateInfo(UpdateInfo()); }

bool IsUpdateAvailable() {
  UpdateInfoStore& store = Store();
  platform::SharedLock hold(store.lock);
  return store.info.IsAvailable();
}
