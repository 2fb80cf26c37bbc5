/*
 * Joins, splits and tests path texts, and checks, creates and lists folders through the Windows
 * API. PathAppendString does the joining that CombinePath and the directory listing rely on,
 * within a fixed buffer of MAX_PATH characters. EnumerateFiles and EnumerateFolders are both thin
 * fronts of EnumerateDirectory. PathIsInFolder and IsSinglePathComponent look only at the text and
 * never touch the disk.
 */
#include "foundation/paths/path_util.h"

#include <windows.h>
#include <shlwapi.h>

#include "platform/win/unique_handle.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool PathAppendString(std::wstring& path, const std::wstring& part) {
  // Keeps the copy below inside the buffer. At most 259 characters are copied, so the zeroed last
  // place still ends the text.
  if (path.size() >= MAX_PATH || part.size() >= MAX_PATH) return false;
  wchar_t buffer[MAX_PATH] = {};
  path.copy(buffer, path.size());
  // Works on the buffer, so the caller's path is untouched when the result does not fit.
  if (!::PathAppendW(buffer, part.c_str())) return false;
  path = buffer;
  return true;
}

std::wstring CombinePath(const std::wstring& base, const std::wstring& part) {
  std::wstring result = base;
  PathAppendString(result, part);
  return result;
}

void RemovePathExtension(std::wstring& path) {
  // Without an extension the size is 0 and nothing is cut. For "a.tar.gz" it is 8 - 3 = 5, which
  // leaves "a.tar".
  size_t dot = path.size() - GetPathExtension(path).size();
  path.resize(dot);
}

std::wstring GetFileNamePart(const std::wstring& path) { return ::PathFindFileNameW(path.c_str()); }

std::wstring GetPathExtension(const std::wstring& path) {
  return ::PathFindExtensionW(path.c_str());
}

bool FileExists(const std::wstring& path) {
  return !path.empty() && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool EnsureDirectory(const std::wstring& path) {
  if (path.empty()) return false;
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  // A plain file under that name counts as failure, since nothing could be put inside it.
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}

bool EnumerateDirectory(const std::wstring& folder, const std::wstring& mask, bool folders,
                        std::vector<std::wstring>& names) {
  names.clear();
  std::wstring pattern = CombinePath(folder, mask.empty() ? L"*" : mask);
  WIN32_FIND_DATAW data = {};
  platform::FindHandle find(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                               FindExSearchNameMatch, nullptr, 0));
  // "File not found" means the folder was searched and no entry matched. Other errors, such as a
  // missing folder, are real failures.
  if (!find) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // In a do-while loop, continue still runs the condition, so the next entry is fetched and a
    // skipped one cannot stall the loop.
    if (isFolder != folders) continue;
    std::wstring name = data.cFileName;
    if (isFolder && (name == L"." || name == L"..")) continue;
    names.push_back(std::move(name));
  } while (::FindNextFileW(find.get(), &data));
  // The loop also ends when reading fails midway. Only the last error tells that from the normal
  // end, and the names found so far stay in the list.
  return ::GetLastError() == ERROR_NO_MORE_FILES;
}

bool EnumerateFiles(const std::wstring& folder, const std::wstring& mask,
                    std::vector<std::wstring>& names) {
  return EnumerateDirectory(folder, mask, false, names);
}

bool EnumerateFolders(const std::wstring& folder, std::vector<std::wstring>& names) {
  return EnumerateDirectory(folder, L"*", true, names);
}

// For "C:\Dict\en" in "C:\Dict", n is 7, the character at 7 is a separator and the rest is "en". A
// folder such as "C:\" brings its own boundary, so "C:\en" passes too. An empty folder contains
// nothing.
bool PathIsInFolder(const std::wstring& path, const std::wstring& folder, std::wstring* rest) {
  size_t n = folder.size();
  if (n == 0 || path.size() < n) return false;
  if (::CompareStringOrdinal(path.c_str(), static_cast<int>(n), folder.c_str(), static_cast<int>(n),
                             TRUE) != CSTR_EQUAL)
    return false;
  // "C:\Dictionaries2" is not inside "C:\Dictionaries".
  if (path.size() > n && !IsSeparator(folder[n - 1]) && !IsSeparator(path[n])) return false;
  if (rest) {
    size_t start = n;
    while (start < path.size() && IsSeparator(path[start])) ++start;
    *rest = path.substr(start);
  }
  return true;
}

// The colon is refused along with the separators because it marks a drive, as in "C:".
bool IsSinglePathComponent(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  return name.find_first_of(L"\\/:") == std::wstring::npos;
}
