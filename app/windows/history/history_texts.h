// The texts the history window derives from the history: what a tree row
// shows, what the filter matches, the tooltips, the language an entry is read
// aloud in, and the file name an export ends up with.
#pragma once

#include <cstddef>
#include <string>

#include "foundation/languages/language_table.h"

class HistoryEntry;
class TranslationRecord;

namespace windows {

// Characters of a text that a row shows before "..." is appended.
constexpr size_t kHistoryDisplayLength = 256;
// Characters a tree tooltip holds.
constexpr size_t kHistoryTooltipLength = 1023;

// The first 256 characters with each carriage return as a space, and "..."
// when the text was longer.
std::wstring HistoryDisplayText(const std::wstring& text);

// The entry passes an empty filter; otherwise its text or the translation of
// one of its results must hold the filter (already lower-cased), blind to case.
bool EntryMatchesFilter(const HistoryEntry& entry, const std::wstring& lowerFilter);

std::wstring EntryTooltip(const HistoryEntry& entry);
// "[service > source to target]", a line break, then the translation.
std::wstring ResultTooltip(const TranslationRecord& result, const std::wstring& serviceName);

// The source language most of the entry's results came from; languages
// outside the table count as detection, and an entry without results gives
// detection.
LanguageId MostFrequentSourceLanguage(const HistoryEntry& entry);

// The chosen path with "." and the plug-in's extension appended unless it
// already ends with it (blind to case); an empty extension leaves it alone.
std::wstring AppendExportExtension(const std::wstring& path, const std::wstring& extension);
// The proposed name less the extension that selected the plug-in.
std::wstring RemoveExtension(const std::wstring& path);

}  // namespace windows
