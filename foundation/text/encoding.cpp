/*
 * Converts between UTF-16 and UTF-8 or another code page. Each direction asks the system for the
 * needed size, resizes the output, converts and trims to the count written; the other overloads
 * forward to these two functions. The output is cleared first and stays empty on failure.
 */
#include "foundation/text/encoding.h"

#include <windows.h>

#include <climits>
#include <new>

bool WideToUtf8(const wchar_t* text, size_t length, std::string& utf8) {
  utf8.clear();
  if (length == 0) return true;
  // The system call takes an int, where -1 would mean text ending in a zero, so longer input is
  // refused before the cast.
  if (text == nullptr || length > static_cast<size_t>(INT_MAX)) return false;
  const int count = static_cast<int>(length);
  // With no buffer the call only counts. The explicit length keeps a terminating zero out of the
  // count.
  int needed = ::WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return false;
  try {
    utf8.resize(static_cast<size_t>(needed));
  } catch (const std::bad_alloc&) {
    return false;
  }
  int written =
      ::WideCharToMultiByte(CP_UTF8, 0, text, count, utf8.data(), needed, nullptr, nullptr);
  if (written <= 0) {
    utf8.clear();
    return false;
  }
  utf8.resize(static_cast<size_t>(written));
  return true;
}

bool WideToUtf8(const std::wstring& text, std::string& utf8) {
  return WideToUtf8(text.data(), text.size(), utf8);
}

std::string ToUtf8(const std::wstring& text) {
  std::string utf8;
  // The result is ignored: a failed conversion gives an empty string, just as empty text does.
  WideToUtf8(text, utf8);
  return utf8;
}

bool MultiByteToWide(const char* bytes, size_t length, unsigned codePage, std::wstring& text) {
  text.clear();
  // Empty input must succeed here, because the system call treats a length of zero as an error.
  if (length == 0) return true;
  if (bytes == nullptr || length > static_cast<size_t>(INT_MAX)) return false;
  const int count = static_cast<int>(length);
  // Without MB_ERR_INVALID_CHARS, malformed bytes do not make the conversion fail.
  int needed = ::MultiByteToWideChar(codePage, 0, bytes, count, nullptr, 0);
  if (needed <= 0) return false;
  try {
    text.resize(static_cast<size_t>(needed));
  } catch (const std::bad_alloc&) {
    return false;
  }
  int written = ::MultiByteToWideChar(codePage, 0, bytes, count, text.data(), needed);
  if (written <= 0) {
    text.clear();
    return false;
  }
  text.resize(static_cast<size_t>(written));
  return true;
}

bool Utf8ToWide(const char* utf8, size_t length, std::wstring& text) {
  return MultiByteToWide(utf8, length, CP_UTF8, text);
}

bool Utf8ToWide(const std::string& utf8, std::wstring& text) {
  return Utf8ToWide(utf8.data(), utf8.size(), text);
}
