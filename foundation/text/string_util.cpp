/*
 * Lower-cases, compares, splits and joins wide strings without regard to the user's locale. The
 * casing and sorting rules come from the Windows NLS functions, called with the invariant locale;
 * the UTF-8 overload converts its bytes and then hands over to the wide one. The functions share
 * no state.
 */
#include "foundation/text/string_util.h"

#include <windows.h>

#include <climits>
#include <new>

#include "foundation/text/encoding.h"

bool ToLowerInvariant(const std::wstring& text, std::wstring& lower) {
  lower.clear();
  if (text.empty()) return true;
  // The platform call takes its lengths as int, so a longer text would be cut by the cast.
  if (text.size() > static_cast<size_t>(INT_MAX)) return false;
  const DWORD flags = LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING;
  const int count = static_cast<int>(text.size());
  // With no buffer the call only returns the size it needs; the second call then fills a string of
  // that size.
  int needed = ::LCMapStringW(LOCALE_INVARIANT, flags, text.data(), count, nullptr, 0);
  if (needed <= 0) return false;
  try {
    lower.resize(static_cast<size_t>(needed));
  } catch (const std::bad_alloc&) {
    return false;
  }
  int written = ::LCMapStringW(LOCALE_INVARIANT, flags, text.data(), count, lower.data(), needed);
  if (written <= 0) {
    lower.clear();
    return false;
  }
  lower.resize(static_cast<size_t>(written));
  return true;
}

bool ToLowerInvariant(const char* utf8, size_t length, std::wstring& lower) {
  lower.clear();
  std::wstring text;
  if (!Utf8ToWide(utf8, length, text)) return false;
  return ToLowerInvariant(text, lower);
}

int CompareTextPrefix(const wchar_t* first, size_t firstLength, const wchar_t* second,
                      size_t secondLength, unsigned long flags) {
  if (firstLength > static_cast<size_t>(INT_MAX) || secondLength > static_cast<size_t>(INT_MAX))
    return 1;
  int result =
      ::CompareStringW(LOCALE_INVARIANT, SORT_STRINGSORT | NORM_IGNORENONSPACE | flags, first,
                       static_cast<int>(firstLength), second, static_cast<int>(secondLength));
  // A failed comparison returns 0, which is neither constant, and so ends up as 1.
  if (result == CSTR_EQUAL) return 0;
  if (result == CSTR_LESS_THAN) return -1;
  return 1;
}

bool StartsWithText(const std::wstring& text, const std::wstring& prefix, unsigned long flags) {
  if (text.size() < prefix.size()) return false;
  if (prefix.size() > static_cast<size_t>(INT_MAX)) return false;
  const int length = static_cast<int>(prefix.size());
  return ::CompareStringW(LOCALE_INVARIANT, flags, text.data(), length, prefix.data(), length) ==
         CSTR_EQUAL;
}

bool EqualsIgnoringLineBreaks(const wchar_t* first, const wchar_t* second) {
  if (first == nullptr || second == nullptr) return false;
  auto isBreak = [](wchar_t c) { return c == L'\r' || c == L'\n'; };
  // Breaks are skipped on both sides before each comparison, so "a\r\nb" equals "ab" and trailing
  // breaks do not count.
  for (;;) {
    while (isBreak(*first)) ++first;
    while (isBreak(*second)) ++second;
    if (*first != *second) return false;
    if (*first == 0) return true;
    ++first;
    ++second;
  }
}

std::vector<std::wstring> SplitString(const std::wstring& text, const std::wstring& delimiters) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(delimiters, start);
    if (end == std::wstring::npos) end = text.size();
    // Neighbouring delimiters give end == start and no piece: "a;;b" cut at ";" yields "a" and
    // "b".
    if (end > start) parts.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return parts;
}

std::wstring JoinStrings(const std::vector<std::wstring>& parts, const std::wstring& separator) {
  std::wstring joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The separator goes in front of all parts but the first; empty parts keep theirs.
    if (i > 0) joined += separator;
    joined += parts[i];
  }
  return joined;
}

ByteArray StringToBytes(const std::string& bytes) { return ByteArray(bytes.begin(), bytes.end()); }
