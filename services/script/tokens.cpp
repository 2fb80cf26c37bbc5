/*
 * Obtains short values from three translators' web pages by cutting out the text around fixed
 * markers, and keeps each in its own process-wide cache. A getter first asks its cache; only when
 * GetFresh returns false does it download the page, with no lock held, and then reports back
 * through Store or MarkFailed. GetFresh stamps the hour before the download, so a false result has
 * to be followed by one of these calls. The page settings and the clock pointer have no lock of
 * their own and must be set before other threads use the getters.
 */
#include "services/script/tokens.h"

#include <algorithm>

#include "foundation/settings/options.h"
#include "foundation/text/encoding.h"
#include "platform/win/unique_handle.h"
#include "services/net/curl_handle.h"
#include "services/net/http_helpers.h"
#include "services/net/http_request_params.h"
#include "services/net/request_timeout.h"

namespace {

void SystemUtcClock(SYSTEMTIME* now) { ::GetSystemTime(now); }

UtcClock g_clock = &SystemUtcClock;

// A failed fetch is not tried again for this long (100 ns units): a page
// that is slow or blocked would otherwise hold up every script load.
constexpr ULONGLONG kFailureMemory = 60ull * 10000000ull;

// Yields 100 ns units, so two times can be subtracted. A time that cannot be converted gives 0,
// which the cache reads as no failure.
ULONGLONG ToFileTime(const SYSTEMTIME& time) {
  FILETIME file = {};
  if (!::SystemTimeToFileTime(&time, &file)) return 0;
  return (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

// A value and the UTC hour it was last fetched in. The fetch itself runs
// outside the lock, so a slow page never holds up a thread that only reads.
class TokenCache {
 public:
  // True with the cached value when it is fresh for this hour, or when a
  // fetch failed less than a minute ago (unless forced); otherwise the hour
  // is stamped for the fetch that follows.
  bool GetFresh(std::wstring& value, bool forceRefresh) {
    SYSTEMTIME now = {};
    g_clock(&now);
    // The lock covers only the check and the stamp. Once the hour is stamped, other threads get
    // the previous non-empty value while the download runs; with no previous value, each of them
    // downloads too.
    platform::ScopedLock lock(lock_);
    if (!forceRefresh && !value_.empty() && SameHour(now)) {
      value = value_;
      return true;
    }
    if (!forceRefresh && failedAt_ != 0) {
      const ULONGLONG time = ToFileTime(now);
      // The first test covers a clock that was set back, where the unsigned subtraction would wrap
      // to a huge number. After a failure at 10:00:00, a call at 10:00:59 still gets the cached
      // value, possibly empty; at 10:01:00 the difference equals the limit and a new fetch starts.
      if (time >= failedAt_ && time - failedAt_ < kFailureMemory) {
        value = value_;
        return true;
      }
    }
    stamp_ = now;
    return false;
  }
  void Store(const std::wstring& value) {
    platform::ScopedLock lock(lock_);
    value_ = value;
    failedAt_ = 0;
  }
  void MarkFailed() {
    SYSTEMTIME now = {};
    g_clock(&now);
    platform::ScopedLock lock(lock_);
    failedAt_ = ToFileTime(now);
  }
  std::wstring Get() {
    platform::ScopedLock lock(lock_);
    return value_;
  }
  void Reset() {
    platform::ScopedLock lock(lock_);
    value_.clear();
    // A zeroed stamp matches no real hour, since months count from 1.
    stamp_ = {};
    failedAt_ = 0;
  }

 private:
  // The same hour of another day is another hour.
  bool SameHour(const SYSTEMTIME& now) const {
    return now.wYear == stamp_.wYear && now.wMonth == stamp_.wMonth && now.wDay == stamp_.wDay &&
           now.wHour == stamp_.wHour;
  }

  platform::CriticalSection lock_;
  std::wstring value_;
  SYSTEMTIME stamp_ = {};
  ULONGLONG failedAt_ = 0;  // 0: the last fetch did not fail
};

// The function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
TokenCache& GoogleCache() {
  static TokenCache cache;
  return cache;
}
TokenCache& YandexCache() {
  static TokenCache cache;
  return cache;
}
TokenCache& BaiduCache() {
  static TokenCache cache;
  return cache;
}

constexpr wchar_t kAcceptEncoding[] = L"Accept-Encoding: gzip, deflate";

// One synchronous transfer; true with the body on status 200.
bool FetchPage(const std::wstring& url, const std::wstring& headers, bool usePool, bool headOnly,
               net::CurlHandle& handle, ByteArray& body) {
  body.clear();
  HttpRequestParams params;
  params.url = url;
  params.headers = headers;
  params.timeout = GetRequestTimeout();
  params.usePool = usePool;
  params.headOnly = headOnly;
  if (!handle.Perform(params) || handle.GetResponseCode() != 200) return false;
  if (!headOnly) handle.GetResponseBody(body);
  return true;
}

// The end marker is searched from behind the start marker, so a quote that closes the start marker
// is not taken for the end. With "token: '" and "'", the text token: 'abc' gives abc.
std::string NarrowBetween(const std::string& text, const std::string& startMarker,
                          const std::string& endMarker) {
  size_t start = text.find(startMarker);
  if (start == std::string::npos) return std::string();
  start += startMarker.size();
  size_t end = text.find(endMarker, start);
  if (end == std::string::npos) return std::string();
  return text.substr(start, end - start);
}

std::wstring FromUtf8(const std::string& text) {
  std::wstring wide;
  if (!Utf8ToWide(text, wide)) wide.clear();
  return wide;
}

std::wstring FetchGoogleToken() {
  // The script file is tried first; the page at the empty path, with its differently spelled
  // marker, is requested only when that gives nothing.
  std::wstring value = FetchTokenBetween(L"/translate_a/element.js", L"_ctkk='", L"';");
  if (value.empty()) value = FetchTokenBetween(L"", L"TKK='", L"';");
  return value;
}

std::wstring FetchYandexAppId() {
  net::CurlHandle handle;
  ByteArray body;
  if (!FetchPage(GetTokenPageSettings().yandexStartPage, kAcceptEncoding, false, false, handle,
                 body) ||
      body.empty())
    return std::wstring();
  return ParseYandexAppId(std::string(body.begin(), body.end()));
}

std::wstring FetchBaiduTokens() {
  const std::wstring& page = GetTokenPageSettings().baiduStartPage;
  net::CurlHandle handle;
  ByteArray body;
  // Two requests are needed: the first reads only the headers to obtain a cookie, and the second
  // sends that cookie, so the page values belong to the cookie returned with them.
  if (!FetchPage(page, kAcceptEncoding, true, true, handle, body)) return std::wstring();
  std::vector<std::wstring> cookies;
  handle.GetResponseHeader(L"Set-Cookie", cookies);
  std::wstring cookie = FindBaiduCookie(cookies);
  if (cookie.empty()) return std::wstring();

  if (!FetchPage(page, L"Accept-Encoding:gzip,deflate\r\nCookie:" + cookie, true, false, handle,
                 body) ||
      body.empty())
    return std::wstring();
  std::string text(body.begin(), body.end());
  std::wstring token = FromUtf8(NarrowBetween(text, "token: '", "'"));
  std::wstring gtk = FromUtf8(NarrowBetween(text, "gtk = '", "'"));
  // A value not found on the page leaves its field empty, but both bars stay, so the fields keep
  // their positions.
  return token + L"|" + gtk + L"|" + cookie;
}

}  // namespace

TokenPageSettings& GetTokenPageSettings() {
  static TokenPageSettings settings;
  return settings;
}

void SetTokenClock(UtcClock clock) { g_clock = clock ? clock : &SystemUtcClock; }

void ResetTokenCaches() {
  GoogleCache().Reset();
  YandexCache().Reset();
  BaiduCache().Reset();
}

std::wstring TextBetween(const std::wstring& text, const std::wstring& startMarker,
                         const std::wstring& endMarker) {
  size_t start = text.find(startMarker);
  if (start == std::wstring::npos) return std::wstring();
  start += startMarker.size();
  size_t end = text.find(endMarker, start);
  if (end == std::wstring::npos) return std::wstring();
  return text.substr(start, end - start);
}

std::wstring FetchTokenBetween(const std::wstring& path, const std::wstring& startMarker,
                               const std::wstring& endMarker) {
  std::wstring host = GetTokenPageSettings().googleSiteBase + GetOptions().preferred_domain;
  std::wstring page;
  // Pooled connection, response cache bypassed: the page changes over time.
  if (!HttpGetText(path, host, std::wstring(), page, CP_UTF8, kHttpUsePool | kHttpBypassCache))
    return std::wstring();
  return TextBetween(page, startMarker, endMarker);
}

// Takes the first quoted text after "SID:" and turns each part around: SID: 'cba.fed' gives
// abc.def. Missing or empty quotes give an empty result.
std::wstring ParseYandexAppId(const std::string& body) {
  size_t sid = body.find("SID:");
  if (sid == std::string::npos) return std::wstring();
  size_t open = body.find('\'', sid + 4);
  if (open == std::string::npos) return std::wstring();
  size_t close = body.find('\'', open + 1);
  if (close == std::string::npos || close == open + 1) return std::wstring();
  // Decoding comes before reversing, because reversing raw UTF-8 would break multi-byte
  // characters.
  std::wstring value = FromUtf8(body.substr(open + 1, close - open - 1));

  // The page carries each dot-separated part reversed.
  std::wstring result;
  size_t begin = 0;
  // The last piece has no dot behind it, so dot becomes the size and begin ends one past it, which
  // stops the loop. Empty pieces are dropped: cba..fed also gives abc.def.
  while (begin <= value.size()) {
    size_t dot = value.find(L'.', begin);
    if (dot == std::wstring::npos) dot = value.size();
    std::wstring piece = value.substr(begin, dot - begin);
    if (!piece.empty()) {
      std::reverse(piece.begin(), piece.end());
      if (!result.empty()) result += L'.';
      result += piece;
    }
    begin = dot + 1;
  }
  return result;
}

std::wstring FindBaiduCookie(const std::vector<std::wstring>& setCookieValues) {
  for (const std::wstring& value : setCookieValues) {
    // Keeps name=value and drops the attributes behind the first semicolon; without a semicolon
    // the whole value is kept.
    std::wstring first = value.substr(0, value.find(L';'));
    // This is a prefix test that ignores case, so longer names beginning this way match too, and
    // the first match in the list wins.
    if (first.size() >= 7 && ::_wcsnicmp(first.c_str(), L"BAIDUID", 7) == 0) return first;
  }
  return std::wstring();
}

std::wstring GetGoogleToken(bool forceRefresh) {
  std::wstring value;
  if (GoogleCache().GetFresh(value, forceRefresh)) return value;
  value = FetchGoogleToken();
  // Store must come before MarkFailed, because it clears the failure time. An empty result also
  // replaces the previous value here, unlike in the other two getters.
  GoogleCache().Store(value);
  if (value.empty()) GoogleCache().MarkFailed();
  return value;
}

std::wstring GetYandexAppId() {
  std::wstring value;
  if (YandexCache().GetFresh(value, false)) return value;
  value = FetchYandexAppId();
  // A failure leaves the stored value alone, so callers get the one from an earlier fetch, or an
  // empty string when there was none.
  if (value.empty()) {
    YandexCache().MarkFailed();
    return YandexCache().Get();
  }
  YandexCache().Store(value);
  return value;
}

std::wstring GetBaiduTokens() {
  std::wstring value;
  if (BaiduCache().GetFresh(value, false)) return value;
  value = FetchBaiduTokens();
  if (value.empty()) {
    BaiduCache().MarkFailed();
    return BaiduCache().Get();
  }
  BaiduCache().Store(value);
  return value;
}
