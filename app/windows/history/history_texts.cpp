/*
 * Turns history records into the strings and tests that the history window works with. The helpers
 * for lower-casing, searching and cutting serve the row filter and the tooltips, while the last
 * two functions work on export paths. Nothing here keeps state, so the calls may come in any
 * order.
 */
#include "app/windows/history/history_texts.h"

#include <windows.h>

#include <array>

#include "foundation/text/string_util.h"
#include "services/history/history.h"

namespace windows {
namespace {

std::wstring LowerCase(const std::wstring& text) {
  std::wstring lower;
  return ToLowerInvariant(text, lower) ? lower : text;
}

// Only the text is folded here: a capital letter left in lowerFilter would keep it from matching.
bool Contains(const std::wstring& text, const std::wstring& lowerFilter) {
  return LowerCase(text).find(lowerFilter) != std::wstring::npos;
}

std::wstring Cut(std::wstring text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

}  // namespace

std::wstring HistoryDisplayText(const std::wstring& text) {
  std::wstring shown = text.substr(0, kHistoryDisplayLength);
  for (wchar_t& c : shown) {
    if (c == L'\r') c = L' ';
  }
  // The original length decides: 256 characters stay unmarked, 257 give the first 256 and three
  // dots.
  if (text.size() > kHistoryDisplayLength) shown += L"...";
  return shown;
}

bool EntryMatchesFilter(const HistoryEntry& entry, const std::wstring& lowerFilter) {
  if (lowerFilter.empty() || Contains(entry.text, lowerFilter)) return true;
  for (const TranslationRecord& result : entry.results) {
    if (Contains(result.translation, lowerFilter)) return true;
  }
  return false;
}

std::wstring EntryTooltip(const HistoryEntry& entry) {
  return Cut(entry.text, kHistoryTooltipLength);
}

std::wstring ResultTooltip(const TranslationRecord& result, const std::wstring& serviceName) {
  std::wstring text = L"[" + serviceName + L" > " + GetLanguageName(result.source) + L" to " +
                      GetLanguageName(result.target) + L"]\r\n" + result.translation;
  return Cut(std::move(text), kHistoryTooltipLength);
}

LanguageId MostFrequentSourceLanguage(const HistoryEntry& entry) {
  std::array<int, kLastLanguage + 1> counts{};
  for (const TranslationRecord& result : entry.results)
    ++counts[IsLanguage(result.source) ? result.source : kLanguageAutoDetect];
  LanguageId best = kLanguageAutoDetect;
  for (LanguageId id = kLanguageAutoDetect; id <= kLastLanguage; ++id) {
    // Strictly greater, so a tie keeps the lower id, and detection wins over a language with the
    // same count.
    if (counts[id] > counts[best]) best = id;
  }
  return best;
}

std::wstring AppendExportExtension(const std::wstring& path, const std::wstring& extension) {
  if (extension.empty()) return path;
  // The size test comes first, since with a shorter path the tail would start before the string.
  // For the extension "txt", "report.TXT" stays as it is and "report" becomes "report.txt".
  const bool endsWith =
      path.size() >= extension.size() &&
      ::CompareStringOrdinal(path.c_str() + path.size() - extension.size(),
                             static_cast<int>(extension.size()), extension.c_str(),
                             static_cast<int>(extension.size()), TRUE) == CSTR_EQUAL;
  return endsWith ? path : path + L"." + extension;
}

std::wstring RemoveExtension(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  const size_t dot = path.find_last_of(L'.');
  // A dot before the last slash belongs to a folder: "C:\a.b\notes" stays whole, while
  // "C:\a.b\notes.txt" loses ".txt".
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace windows
