// Stands in for a running first instance: a window of the program's class
// (and, when asked, the instance mutex) in the test process.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "app/instance_mutex.h"

namespace app_tests {

class FakeFirstInstance {
 public:
  FakeFirstInstance(bool withMutex, bool withWindow);
  FakeFirstInstance(const FakeFirstInstance&) = delete;
  FakeFirstInstance& operator=(const FakeFirstInstance&) = delete;
  ~FakeFirstInstance();

  // The WM_COMMAND wParams posted to the window, taken off its queue.
  std::vector<WPARAM> PostedCommands() const;

 private:
  std::unique_ptr<InstanceMutex> mutex_;
  HWND hwnd_ = nullptr;
};

}  // namespace app_tests
