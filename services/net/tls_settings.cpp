/*
 * Guards one process-wide CA file path with a lock, so that it can be set on one thread and read
 * on another. The path is empty until it is set.
 */
#include "services/net/tls_settings.h"

#include "platform/win/unique_handle.h"

namespace net {
namespace {

struct CaSetting {
  platform::CriticalSection lock;
  std::wstring path;
};

CaSetting& Setting() {
  static CaSetting setting;
  return setting;
}

}  // namespace

void SetCertificateAuthorityFile(const std::wstring& path) {
  platform::ScopedLock lock(Setting().lock);
  Setting().path = path;
}

std::wstring GetCertificateAuthorityFile() {
  platform::ScopedLock lock(Setting().lock);
  // Returned by value: the copy is finished before the lock is released.
  return Setting().path;
}

}  // namespace net
