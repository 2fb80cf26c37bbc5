// The proxy record: one in the settings and one process-wide copy that every
// transfer reads.
#pragma once

#include <string>

struct ProxySettings {
  // 0 system, 1 none, 2 manual, 3 automatic detection.
  int mode = 1;
  std::wstring host;
  int port = 80;
  std::wstring user;
  std::wstring password;
  // 0 HTTP, 1 SOCKS4, 2 SOCKS5.
  int scheme = 0;
};
