// The named mutex that makes the program run once per session. It is held
// for the whole process life, so a later start always finds it.
#pragma once

#include <windows.h>

#include "platform/win/unique_handle.h"

constexpr wchar_t kInstanceMutexName[] = L"{FC73BB26-FCFF-4DF9-9B7B-5808548B8176}";

class InstanceMutex {
 public:
  InstanceMutex();
  // True when another instance had created the mutex before this process.
  bool existed() const { return lastError_ == ERROR_ALREADY_EXISTS; }

 private:
  platform::Handle handle_;
  DWORD lastError_ = 0;
};

InstanceMutex& GetInstanceMutex();
