// The process-wide copy of the proxy settings that every transfer applies,
// and how a transfer finds and applies its proxy.
#pragma once

#include <string>

#include "foundation/settings/proxy_settings.h"

// The UI thread replaces the record while transfers on other threads read
// it, so it is only ever handed out and taken in whole, under a lock.
ProxySettings GetProxySettings();
void SetProxySettings(const ProxySettings& settings);

typedef void CURL;

namespace net {

// Sets the proxy options of a transfer to the URL from the process-wide
// settings, discovering the system's proxy through WinHTTP when they say so.
void ApplyProxySettings(CURL* easy, const std::wstring& url);

// WinHTTP hands out lists ("a:1;b:2") and per-scheme entries
// ("http=a:1;https=b:2"); libcurl takes one proxy. This picks the entry for
// the URL's scheme, else the first one for every scheme, else a SOCKS entry;
// empty when none applies.
std::string SelectProxyForUrl(const std::wstring& list, bool isHttps);

// The proxy that the system's configuration gives the URL (mode system, or
// with detectOnly the automatic detection alone). False when there is none
// or the discovery failed.
bool FindSystemProxy(const std::wstring& url, bool detectOnly, std::string& proxy);

}  // namespace net
