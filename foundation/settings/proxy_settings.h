// The proxy record: one in the settings and one process-wide copy that every
// transfer reads.
#pragma once

#include <cstdint>
#include <string>

enum ProxyMode : int32_t {
  kProxySystem = 0,  // the system's proxy configuration
  kProxyNone = 1,
  kProxyManual = 2,
  kProxyAutoDetect = 3,
};

struct ProxySettings {
  // A ProxyMode; kept as a plain number, as the settings file stores it.
  int32_t mode = kProxyNone;
  std::wstring host;
  int32_t port = 80;
  std::wstring user;
  // Plain text in memory only; the settings file holds the stored form.
  std::wstring password;
  // The stored form as the settings file last held it (read or written),
  // kept for a save that cannot protect the password anew.
  mutable std::wstring stored_password;
  // libcurl's proxy type as it stands (CURLOPT_PROXYTYPE): 0 HTTP, 4 SOCKS4,
  // 5 SOCKS5.
  int32_t scheme = 0;
};
