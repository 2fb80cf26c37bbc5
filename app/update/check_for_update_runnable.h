// The update check on its thread: asks the server and posts the answer
// (WM_UPDATE_CHECKED) to the window that started it.
#pragma once

#include <windows.h>

#include "foundation/base/runnable.h"

namespace windows {

class CheckForUpdateRunnable : public base::Runnable {
 public:
  CheckForUpdateRunnable(HWND target, bool silent) : target_(target), silent_(silent) {}
  // Deletes itself at the end.
  void Run() override;

 private:
  HWND target_;
  bool silent_;
};

}  // namespace windows
