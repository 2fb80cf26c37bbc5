#include "app/update/check_for_update_runnable.h"

#include "app/update/update_check.h"
#include "foundation/window_messages.h"

namespace windows {

void CheckForUpdateRunnable::Run() {
  const bool found = CheckForUpdates();
  // Posted after the information was written, so the window reads it whole.
  ::PostMessageW(target_, WM_UPDATE_CHECKED, found ? 1 : 0, silent_ ? 1 : 0);
  delete this;
}

}  // namespace windows
