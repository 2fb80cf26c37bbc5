/*
 * Finds the running program's file and builds the paths of the folders shipped beside it, along
 * with temporary files. GetModuleDirPath is the common step: it strips the file name from
 * GetModuleFilePath and appends a sub-path. These getters do not check that the result exists, so
 * a missing folder shows up only when it is used. Names handed in for locales and themes are
 * tested before they are joined.
 */
#include "foundation/paths/program_paths.h"

#include <windows.h>
#include <shlwapi.h>

#include "foundation/paths/path_util.h"

bool GetModuleFilePath(std::wstring& path) {
  wchar_t buffer[MAX_PATH] = {};
  // The null module means the program file of the process, even if this code were to run from a
  // DLL.
  DWORD length = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  // A full buffer means the path was cut short.
  if (length == 0 || length >= MAX_PATH) return false;
  path.assign(buffer, length);
  return true;
}

bool GetModuleDirPath(const wchar_t* subPath, std::wstring& path) {
  std::wstring file;
  if (!GetModuleFilePath(file)) return false;
  // The file name is cut off in place, which needs a writable buffer. The path fits because
  // GetModuleFilePath refuses anything of MAX_PATH characters or more.
  wchar_t buffer[MAX_PATH] = {};
  file.copy(buffer, file.size());
  ::PathRemoveFileSpecW(buffer);
  std::wstring folder = buffer;
  if (subPath && *subPath && !PathAppendString(folder, subPath)) return false;
  path = std::move(folder);
  return true;
}

bool GetServicesDir(std::wstring& path) { return GetModuleDirPath(L"Services", path); }

bool GetPluginsDir(std::wstring& path) { return GetModuleDirPath(L"Plugins", path); }

bool GetLocaleDir(const std::wstring& name, std::wstring& path) {
  // Tested before joining, so a name like "..\Plugins" cannot lead out of "Locales".
  if (!IsSinglePathComponent(name)) return false;
  std::wstring folder;
  if (!GetModuleDirPath(L"Locales", folder) || !PathAppendString(folder, name)) return false;
  path = std::move(folder);
  return true;
}

bool GetXdxfStylesheetPath(std::wstring& path) {
  return GetModuleDirPath(L"Resources\\XdxfArticle.xslt", path);
}

bool GetThemeFilePath(const wchar_t* name, std::wstring& path) {
  std::wstring folder;
  if (!GetModuleDirPath(L"Themes", folder)) return false;
  if (name) {
    std::wstring file = std::wstring(name) + L".json";
    // The bare name is tested, not the one with the extension: ".." plus ".json" would pass as an
    // ordinary file name. A null name skips this and gives the folder.
    if (!IsSinglePathComponent(name) || !PathAppendString(folder, file)) return false;
  }
  path = std::move(folder);
  return true;
}

bool GetTempDir(std::wstring& path) {
  wchar_t buffer[MAX_PATH + 1] = {};
  DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  // A result of MAX_PATH or more is refused although it might fit here, because the path functions
  // that use it work with MAX_PATH buffers.
  if (length == 0 || length >= MAX_PATH) return false;
  path.assign(buffer, length);
  return true;
}

bool CreateTempFile(const std::wstring& folder, std::wstring& path) {
  wchar_t buffer[MAX_PATH] = {};
  // With 0 as the number, Windows picks a free name and creates the file at once, which reserves
  // the name. Deleting the file is left to the caller.
  if (::GetTempFileNameW(folder.c_str(), L"", 0, buffer) == 0) return false;
  path = buffer;
  return true;
}

bool CreateTempFile(std::wstring& path) {
  std::wstring folder;
  return GetTempDir(folder) && CreateTempFile(folder, path);
}
