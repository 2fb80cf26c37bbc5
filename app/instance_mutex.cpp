/*
 * Creates the named mutex on first use and keeps the resulting error code.
 */
#include "app/instance_mutex.h"

InstanceMutex::InstanceMutex() {
  handle_.reset(::CreateMutexW(nullptr, FALSE, kInstanceMutexName));
  lastError_ = ::GetLastError();
}

InstanceMutex& GetInstanceMutex() {
  static InstanceMutex mutex;
  return mutex;
}
