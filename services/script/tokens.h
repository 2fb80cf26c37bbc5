// Values that three translators' web pages carry and that their service
// scripts need. Each is fetched from the translator's page at most once per
// hour of the UTC clock while fetching succeeds, and shared by every thread
// that loads service scripts. A failed fetch is remembered for a minute.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The addresses of the translators' pages.
struct TokenPageSettings {
  // Scheme and host prefix ending with a dot; the preferred domain is appended.
  std::wstring googleSiteBase = L"https://translate.google.";
  std::wstring yandexStartPage = L"https://translate.yandex.com/";
  std::wstring baiduStartPage = L"https://fanyi.baidu.com/";
};
TokenPageSettings& GetTokenPageSettings();

// "GoogleTkk"; forceRefresh fetches even when a value of this hour is cached.
std::wstring GetGoogleToken(bool forceRefresh);
// "YandexAppId".
std::wstring GetYandexAppId();
// "BaiduTokens": token|gtk|cookie.
std::wstring GetBaiduTokens();

// GET of the Google site for the preferred domain at the path; the text
// between the first start marker and the next end marker, else empty.
std::wstring FetchTokenBetween(const std::wstring& path, const std::wstring& startMarker,
                               const std::wstring& endMarker);

// Page parsing, each empty when the page lacks what it looks for.
std::wstring TextBetween(const std::wstring& text, const std::wstring& startMarker,
                         const std::wstring& endMarker);
std::wstring ParseYandexAppId(const std::string& body);
std::wstring FindBaiduCookie(const std::vector<std::wstring>& setCookieValues);

// Hooks for tests: the UTC clock (nullptr restores GetSystemTime) and
// forgetting every cached value.
using UtcClock = void (*)(SYSTEMTIME* now);
void SetTokenClock(UtcClock clock);
void ResetTokenCaches();
