/*
 * Splits URLs with WinHTTP, joins a host and a path into a URL, and percent-encodes bytes. The
 * functions share no state and work on their arguments alone.
 */
#include "services/net/url.h"

#include <windows.h>
#include <winhttp.h>

#include <vector>

bool CrackUrl(const std::wstring& url, std::wstring& host, std::wstring& path, bool& isHttps,
              unsigned& port) {
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof(parts);
  // A length of -1 with a null pointer asks WinHTTP to point into the given URL instead of
  // copying. The pieces are not terminated there, so they must be copied by length while url is
  // alive.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  // The empty check is needed because WinHTTP takes a length of 0 to mean a terminated string. On
  // failure the outputs keep their former values.
  if (url.empty() || !::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
    return false;
  host.assign(parts.lpszHostName ? parts.lpszHostName : L"", parts.dwHostNameLength);
  path.assign(parts.lpszUrlPath ? parts.lpszUrlPath : L"", parts.dwUrlPathLength);
  isHttps = parts.nScheme == INTERNET_SCHEME_HTTPS;
  port = parts.nPort;
  return true;
}

bool CrackUrl(const std::wstring& url, std::wstring& host, std::wstring& path, bool& isHttps) {
  unsigned port = 0;
  return CrackUrl(url, host, path, isHttps, port);
}

void BuildRequestUrl(const std::wstring& host, std::wstring& url, const std::wstring& path) {
  std::wstring left = host;
  if (!left.empty() && (left.back() == L'/' || left.back() == L'\\')) left.pop_back();
  size_t skip = !path.empty() && (path[0] == L'/' || path[0] == L'\\') ? 1 : 0;
  url = left + L"/" + path.substr(skip);
  if (left.find(L"://") == std::wstring::npos) url = L"http://" + url;
}

namespace {

bool Keeps(unsigned char c, bool formMode) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // Form mode encodes the comma, slash and colon, which component mode keeps, but leaves the
  // apostrophe alone.
  const char* kept = formMode ? "!'()*-._~" : "!()*,-./:_~";
  for (const char* k = kept; *k; ++k)
    if (c == static_cast<unsigned char>(*k)) return true;
  return false;
}

}  // namespace

std::string UrlEncode(const std::string& bytes, bool formMode) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // The worst case, in which each byte becomes three characters.
  out.reserve(bytes.size() * 3);
  for (char raw : bytes) {
    // Made unsigned first, as a negative char would give a wrong index into digits. The byte 0xE9
    // becomes %E9; "a b/c" becomes "a+b%2Fc" in form mode and "a%20b/c" otherwise.
    unsigned char c = static_cast<unsigned char>(raw);
    if (formMode && c == ' ') {
      out += '+';
    } else if (Keeps(c, formMode)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}
