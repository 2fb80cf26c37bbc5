/*
 * Turns a history into one text by asking an export script for each piece, and prepares the save
 * dialog that leads there. A caller lists the scripts, builds the dialog's filter from that list
 * and looks up the script for the chosen name in it, so the list must keep its order between these
 * steps. The export then joins header, entries with their results, and footer in memory before it
 * writes the file. The paths are what the steps share; no loaded script is kept from one to the
 * next.
 */
#include "services/providers/history_export.h"

#include <windows.h>

#include "foundation/languages/language_table.h"
#include "foundation/paths/program_paths.h"
#include "foundation/text/encoding.h"
#include "foundation/text/string_util.h"
#include "foundation/text/text_file.h"
#include "services/history/history.h"
#include "services/providers/history_script.h"
#include "services/script/services_factory.h"

namespace {

// The save dialog's filter buffer, in characters.
constexpr size_t kFilterCapacity = 1024;

std::wstring LowerCase(const std::wstring& text) {
  std::wstring lower;
  // When the conversion fails the text is used as it is, and a comparison then depends on case.
  return ToLowerInvariant(text, lower) ? lower : text;
}

// What follows the last dot of the name's last component ("notes..TXT"
// gives "TXT"); empty when there is none.
std::wstring ExtensionOf(const std::wstring& fileName) {
  size_t slash = fileName.find_last_of(L"\\/");
  size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
  size_t dot = fileName.find_last_of(L'.');
  // A dot in a folder name does not count: in "C:\a.b\notes" the dot at 4 lies before the name's
  // start at 7, so the result is empty.
  if (dot == std::wstring::npos || dot < nameStart) return {};
  return fileName.substr(dot + 1);
}

std::wstring SourceLanguageName(const HistoryEntry& entry) {
  return entry.results.empty() ? std::wstring() : GetLanguageName(entry.results.front().source);
}

}  // namespace

bool LoadHistoryExportScriptsFrom(const std::wstring& folder, std::vector<std::wstring>& paths) {
  paths.clear();
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((folder + L"\\*.js").c_str(), &found);
  // A missing folder, or one without matches, leaves the list empty and is no failure.
  if (search == INVALID_HANDLE_VALUE) return true;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::wstring path = folder + L"\\" + found.cFileName;
    plugins::HistoryScript script;
    if (script.Load(path)) paths.push_back(std::move(path));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return true;
}

bool LoadHistoryExportScripts(std::vector<std::wstring>& paths) {
  paths.clear();
  std::wstring folder;
  if (!GetPluginsDir(folder)) return false;
  return LoadHistoryExportScriptsFrom(folder + L"\\History", paths);
}

std::wstring BuildHistoryExportFilter(const std::vector<std::wstring>& paths) {
  std::wstring filter;
  for (const std::wstring& path : paths) {
    plugins::HistoryScript script;
    script.Load(path);
    const std::wstring pattern = L"*." + script.FileExtension();
    const std::wstring display = script.FileDescription() + L" (" + pattern + L")";
    // The 3 counts the two NULs of this pair and the closing one. A first entry "Text (*.txt)"
    // with "*.txt" needs 12 + 5 + 3 = 20 characters.
    if (filter.size() + display.size() + pattern.size() + 3 > kFilterCapacity) break;
    filter += display;
    filter += L'\0';
    filter += pattern;
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

size_t FindHistoryScriptForExtension(const std::vector<std::wstring>& paths,
                                     const std::wstring& fileName) {
  const std::wstring wanted = LowerCase(ExtensionOf(fileName));
  // Without this, a script that gives no extension would match a name that has none.
  if (wanted.empty()) return 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    plugins::HistoryScript script;
    script.Load(paths[i]);
    if (LowerCase(script.FileExtension()) == wanted) return i + 1;
  }
  return 0;
}

bool ExportHistoryWithScript(const std::wstring& plugin, const History& history,
                             const ServiceNameLookup& serviceName, const std::wstring& path) {
  plugins::HistoryScript script;
  // A plug-in that does not load would write an empty file and call it done.
  if (!script.Load(plugin)) return false;

  std::wstring text = script.Header();
  const auto entryCount = static_cast<uint32_t>(history.GetCount());
  uint32_t entryIndex = 0;
  HistoryPosition position = history.GetHeadPosition();
  while (const HistoryEntry* entry = history.GetNextEntry(position)) {
    text += script.ItemBegin(entry->text, SourceLanguageName(*entry));
    // An entry without results still gets its begin and end pieces, with an empty source language.
    const auto resultCount = static_cast<uint32_t>(entry->results.size());
    for (uint32_t j = 0; j < resultCount; ++j) {
      const TranslationRecord& result = entry->results[j];
      text += script.Item(serviceName ? serviceName(result.serviceId) : std::wstring(), entry->text,
                          GetLanguageName(result.source), result.translation,
                          GetLanguageName(result.target), resultCount, j);
    }
    // The index counts from 0: three entries give (3, 0), (3, 1) and (3, 2).
    text += script.ItemEnd(entryCount, entryIndex++);
  }
  text += script.Footer();

  std::string utf8;
  // A failed conversion returns before the file is touched.
  if (!WideToUtf8(text, utf8)) return false;
  std::string bytes = "\xEF\xBB\xBF" + utf8;
  return WriteFileBytes(path, bytes.data(), bytes.size());
}

bool ExportHistoryWithScript(const std::wstring& plugin, const std::wstring& path) {
  auto lookup = [](ServiceId id) {
    std::wstring name;
    if (!GetServicesFactory().GetServiceName(id, name)) name.clear();
    return name;
  };
  return ExportHistoryWithScript(plugin, GetHistory(), lookup, path);
}
