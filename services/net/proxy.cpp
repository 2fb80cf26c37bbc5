/*
 * Holds the proxy settings for the process and writes them into a libcurl handle before a
 * transfer. ApplyProxySettings resets the handle's proxy options, takes a copy of the record and
 * acts on its mode. For the system and detection modes it calls FindSystemProxy, which asks
 * WinHTTP through GetProxyForUrl or reads the user's static proxy, and SelectProxyForUrl then
 * reduces the resulting list to one entry. When no proxy is found, the reset options stay as they
 * are.
 */
#include "services/net/proxy.h"

#include <windows.h>
#include <winhttp.h>

#include <curl/curl.h>

#include <mutex>

#include "foundation/text/encoding.h"
#include "services/net/url.h"
#include "services/net/user_agent.h"

namespace {

struct ProxyRecord {
  std::mutex lock;
  ProxySettings settings;
};

// The record is created on first use, which C++ guarantees to happen once even when several
// threads arrive together.
ProxyRecord& GetProxyRecord() {
  static ProxyRecord record;
  return record;
}

}  // namespace

ProxySettings GetProxySettings() {
  ProxyRecord& record = GetProxyRecord();
  std::lock_guard<std::mutex> hold(record.lock);
  // The copy is made before the lock is released, so a reader never sees half of a replacement.
  return record.settings;
}

void SetProxySettings(const ProxySettings& settings) {
  ProxyRecord& record = GetProxyRecord();
  std::lock_guard<std::mutex> hold(record.lock);
  record.settings = settings;
}

namespace net {
namespace {

// The values that ProxySettings::mode is compared with.
enum ProxyMode { kProxySystem = 0, kProxyNone = 1, kProxyManual = 2, kProxyDetect = 3 };

// Sole owner of a WinHTTP handle, closing it on every way out of the scope. A null handle from a
// failed open is allowed.
class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  ~InternetHandle() {
    if (handle_) ::WinHttpCloseHandle(handle_);
  }
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

// WinHTTP's strings are freed with GlobalFree.
class WinHttpString {
 public:
  WinHttpString() = default;
  WinHttpString(const WinHttpString&) = delete;
  WinHttpString& operator=(const WinHttpString&) = delete;
  ~WinHttpString() {
    if (text_) ::GlobalFree(text_);
  }
  // For filling an empty object once: a string already held would be overwritten without being
  // freed.
  LPWSTR* put() { return &text_; }
  const wchar_t* get() const { return text_; }
  // A null pointer and a zero-length string both mean that the setting is absent.
  bool empty() const { return !text_ || !*text_; }

 private:
  LPWSTR text_ = nullptr;
};

// The ordinal comparison does not depend on the user's locale, so scheme names match the same way
// on every system.
bool EqualsNoCase(const std::wstring& a, const wchar_t* b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

// Asks WinHTTP for the URL's proxy list, retrying with changed options after two particular
// errors. The changes are made in the caller's options. True with proxy left untouched means that
// WinHTTP named no proxy, so the URL is reached directly.
bool GetProxyForUrl(const std::wstring& url, WINHTTP_AUTOPROXY_OPTIONS& options,
                    std::wstring& proxy) {
  InternetHandle session(::WinHttpOpen(kUserAgentWide, WINHTTP_ACCESS_TYPE_NO_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session.get()) return false;
  // Zeroed so that the pointers can be tested below even when no call has filled them.
  WINHTTP_PROXY_INFO info = {};
  BOOL ok = ::WinHttpGetProxyForUrl(session.get(), url.c_str(), &options, &info);
  // The first attempt runs without automatic logon; only a login failure repeats it with the
  // user's credentials allowed.
  if (!ok && ::GetLastError() == ERROR_WINHTTP_LOGIN_FAILURE) {
    options.fAutoLogonIfChallenged = TRUE;
    ok = ::WinHttpGetProxyForUrl(session.get(), url.c_str(), &options, &info);
  }
  // Some WinHTTP versions refuse detection together with a configuration
  // URL; the URL alone still answers.
  if (!ok && ::GetLastError() == ERROR_INVALID_PARAMETER && options.lpszAutoConfigUrl &&
      (options.dwFlags & WINHTTP_AUTOPROXY_AUTO_DETECT)) {
    options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
    options.dwAutoDetectFlags = 0;
    ok = ::WinHttpGetProxyForUrl(session.get(), url.c_str(), &options, &info);
  }
  if (info.lpszProxy) {
    if (ok) proxy = info.lpszProxy;
    ::GlobalFree(info.lpszProxy);
  }
  if (info.lpszProxyBypass) ::GlobalFree(info.lpszProxyBypass);
  return ok != FALSE;
}

}  // namespace

std::string SelectProxyForUrl(const std::wstring& list, bool isHttps) {
  std::wstring scheme = isHttps ? L"https" : L"http";
  std::wstring forScheme, generic, socks;
  size_t at = 0;
  while (at < list.size()) {
    size_t end = list.find_first_of(L"; \t\r\n", at);
    if (end == std::wstring::npos) end = list.size();
    std::wstring entry = list.substr(at, end - at);
    at = end + 1;
    // Adjacent separators produce empty pieces: "a:1; b:2" has one between the semicolon and the
    // space.
    if (entry.empty()) continue;
    size_t equals = entry.find(L'=');
    if (equals == std::wstring::npos) {
      // The first entry without a scheme wins, but the scan goes on, because a later entry for the
      // URL's own scheme outranks it.
      if (generic.empty()) generic = entry;
      continue;
    }
    std::wstring name = entry.substr(0, equals);
    std::wstring value = entry.substr(equals + 1);
    if (value.empty()) continue;
    if (EqualsNoCase(name, scheme.c_str()) && forScheme.empty()) forScheme = value;
    // The prefix tells libcurl to speak SOCKS4; a bare host and port would be taken for an HTTP
    // proxy.
    if (EqualsNoCase(name, L"socks") && socks.empty()) socks = L"socks4://" + value;
  }
  const std::wstring& chosen = !forScheme.empty() ? forScheme : !generic.empty() ? generic : socks;
  return ToUtf8(chosen);
}

bool FindSystemProxy(const std::wstring& url, bool detectOnly, std::string& proxy) {
  proxy.clear();
  std::wstring host, path;
  bool isHttps = false;
  // The result is not needed: if the URL cannot be split, isHttps stays false and the list is
  // searched for HTTP entries.
  CrackUrl(url, host, path, isHttps);

  WINHTTP_AUTOPROXY_OPTIONS options = {};
  options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
  options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP;
  options.fAutoLogonIfChallenged = FALSE;
  std::wstring found;
  if (detectOnly) {
    if (!GetProxyForUrl(url, options, found)) return false;
    proxy = SelectProxyForUrl(found, isHttps);
    return !proxy.empty();
  }

  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config = {};
  if (!::WinHttpGetIEProxyConfigForCurrentUser(&config)) return false;
  // The three strings now belong to this function, and these owners free them on each return
  // below.
  WinHttpString autoConfigUrl, staticProxy, bypass;
  *autoConfigUrl.put() = config.lpszAutoConfigUrl;
  *staticProxy.put() = config.lpszProxy;
  *bypass.put() = config.lpszProxyBypass;
  // A configuration URL takes precedence over the static proxy. If it fails or yields no proxy,
  // the answer is false and the static one is not tried.
  if (!autoConfigUrl.empty()) {
    // Detection stays switched on beside the URL; GetProxyForUrl handles a refusal of that
    // combination.
    options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
    options.lpszAutoConfigUrl = autoConfigUrl.get();
    if (!GetProxyForUrl(url, options, found)) return false;
    proxy = SelectProxyForUrl(found, isHttps);
    return !proxy.empty();
  }
  if (staticProxy.empty()) return false;
  proxy = SelectProxyForUrl(staticProxy.get(), isHttps);
  return !proxy.empty();
}

void ApplyProxySettings(CURL* easy, const std::wstring& url) {
  // No credentials at all rather than empty ones, so that no proxy is sent an
  // empty Proxy-Authorization.
  curl_easy_setopt(easy, CURLOPT_PROXY, static_cast<char*>(nullptr));
  // Options stay on an easy handle until they are set again, so a pooled handle could otherwise
  // bring the port or credentials of its previous transfer.
  curl_easy_setopt(easy, CURLOPT_PROXYPORT, 0L);
  curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, static_cast<char*>(nullptr));
  curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, static_cast<char*>(nullptr));

  // The transfer's own copy: the record may be replaced while it runs.
  const ProxySettings settings = GetProxySettings();
  std::string proxy;
  switch (settings.mode) {
    case kProxySystem:
    case kProxyDetect:
      // libcurl copies string options, so proxy and the temporary strings below need not outlive
      // their calls.
      if (FindSystemProxy(url, settings.mode == kProxyDetect, proxy))
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
      break;
    case kProxyManual: {
      // Manual mode without a host acts like no proxy.
      if (settings.host.empty()) break;
      proxy = ToUtf8(settings.host);
      curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
      curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(settings.port));
      // The scheme is handed over as libcurl's own proxy type number, so the settings must store
      // it in that numbering.
      curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(settings.scheme));
      // A password is used only together with a user name.
      if (!settings.user.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, ToUtf8(settings.user).c_str());
        if (!settings.password.empty())
          curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, ToUtf8(settings.password).c_str());
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace net
