/*
 * Works out where the program's own files live and hands out paths there, creating the folders
 * callers need. GetDataDir is the root of it: an override comes first, else the uninstall
 * registration decides between "Data" beside the program and the roaming application data, and the
 * file, dictionary, index and icon paths build on its answer. The portable decision and the
 * "Dictionaries" path are kept for the run, so SetDataDirForTesting must clear the latter. Path
 * getters write their output only on success. The Collapse and Expand pairs turn dictionary paths
 * into a stored form that does not depend on where the data folder is, and back.
 */
#include "foundation/paths/data_folder.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "foundation/image/image_file.h"
#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "foundation/system/icons.h"
#include "foundation/system/registry.h"
#include "foundation/system/windows_version.h"

const wchar_t kDictionariesPlaceholder[] = L"{Dictionaries}";

namespace {

const wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Verbalynx";
const wchar_t kUninstallKeyWow[] =
    L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Verbalynx";

// Anything that keeps the registration from being confirmed counts as portable: neither key opens,
// the uninstall string cannot be read, or the program folder is unknown. The second key is where a
// 64-bit Windows keeps the entries of 32-bit installers.
bool ComputePortable() {
  platform::RegKey key;
  if (!OpenRegistryKey(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_READ, key) &&
      !OpenRegistryKey(HKEY_LOCAL_MACHINE, kUninstallKeyWow, KEY_READ, key))
    return true;
  std::wstring uninstall;
  std::wstring folder;
  if (!ReadRegistryString(key.get(), L"UninstallString", uninstall) ||
      !GetModuleDirPath(nullptr, folder))
    return true;
  return !IsInstalledCopy(uninstall, folder);
}

// A static inside the function is built at first use, so the order in which static objects start
// up does not matter.
std::wstring& DataDirOverride() {
  static std::wstring folder;
  return folder;
}

using SHGetKnownFolderPathFunction = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);

// Vista and later are asked through a function looked up at run time. Importing it directly would
// keep the program from loading on older Windows, where shell32.dll does not have it.
bool GetRoamingAppData(std::wstring& path) {
  if (GetWindowsVersion() < kWindowsVista) {
    wchar_t buffer[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer)))
      return false;
    path = buffer;
    return !path.empty();
  }
  HMODULE shell = ::GetModuleHandleW(L"shell32.dll");
  if (!shell) return false;
  auto getKnownFolderPath = reinterpret_cast<SHGetKnownFolderPathFunction>(
      ::GetProcAddress(shell, "SHGetKnownFolderPath"));
  if (!getKnownFolderPath) return false;
  PWSTR folder = nullptr;
  HRESULT hr = getKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
  // The text is copied before the shell's buffer is freed. The buffer has to be freed after a
  // failed call too, and freeing null does nothing.
  if (SUCCEEDED(hr) && folder) path = folder;
  ::CoTaskMemFree(folder);
  return SUCCEEDED(hr) && !path.empty();
}

// The flag, not an empty path, tells whether the folder is known. Assigning a fresh object makes
// the next GetDictionariesDir look it up again.
struct DictionariesFolder {
  bool computed = false;
  std::wstring path;
};

DictionariesFolder& GetDictionariesFolder() {
  static DictionariesFolder folder;
  return folder;
}

// A failure is dropped on purpose: the result is then empty, which the two-argument Collapse and
// Expand take as "unknown" and answer with the path unchanged.
std::wstring KnownDictionariesDir() {
  std::wstring folder;
  GetDictionariesDir(folder);
  return folder;
}

}  // namespace

bool IsInstalledCopy(const std::wstring& uninstallString, const std::wstring& programFolder) {
  size_t n = programFolder.size();
  if (n == 0 || uninstallString.size() < n) return false;
  return ::CompareStringOrdinal(uninstallString.c_str(), static_cast<int>(n), programFolder.c_str(),
                                static_cast<int>(n), TRUE) == CSTR_EQUAL;
}

// Computed at the first call; later changes to the registry are not seen until the program starts
// again.
bool IsPortable() {
  static const bool portable = ComputePortable();
  return portable;
}

// The kept "Dictionaries" path belongs to the previous data folder. Without the reset
// GetDictionariesDir would go on returning it.
void SetDataDirForTesting(const std::wstring& folder) {
  DataDirOverride() = folder;
  GetDictionariesFolder() = DictionariesFolder();
}

bool GetDataDir(std::wstring& path) {
  std::wstring folder = DataDirOverride();
  if (folder.empty()) {
    if (IsPortable()) {
      if (!GetModuleDirPath(L"Data", folder)) return false;
    } else {
      if (!GetRoamingAppData(folder) || !PathAppendString(folder, L"Verbalynx")) return false;
    }
  }
  // Only the last level is created, which is enough here because the program folder or the roaming
  // folder above it already exists. An override folder needs an existing parent as well.
  if (!EnsureDirectory(folder)) return false;
  path = std::move(folder);
  return true;
}

// Without the flag the path is only built, and the file need not exist. With it the call also
// fails when a plain file already has that name.
bool GetDataFilePath(const std::wstring& name, bool createFolder, std::wstring& path) {
  std::wstring folder;
  if (!GetDataDir(folder) || !PathAppendString(folder, name)) return false;
  if (createFolder && !EnsureDirectory(folder)) return false;
  path = std::move(folder);
  return true;
}

bool GetOptionsFilePath(std::wstring& path) {
  return GetDataFilePath(L"Options.json", false, path);
}

bool GetHistoryFilePath(std::wstring& path) {
  return GetDataFilePath(L"History.json", false, path);
}

bool GetDictionaryHistoryFilePath(std::wstring& path) {
  return GetDataFilePath(L"DictionaryHistory.json", false, path);
}

bool GetExceptionsFilePath(std::wstring& path) {
  return GetDataFilePath(L"Exceptions.json", false, path);
}

// Only success is kept; after a failure the next call tries again. Once kept, the folder is not
// checked or created again during the run.
bool GetDictionariesDir(std::wstring& path) {
  DictionariesFolder& folder = GetDictionariesFolder();
  if (!folder.computed) {
    std::wstring found;
    if (GetDataFilePath(L"Dictionaries", true, found)) {
      folder.path = std::move(found);
      folder.computed = true;
    }
  }
  if (!folder.computed) return false;
  path = folder.path;
  return true;
}

// Unlike its parent, this folder is checked at each call, so it comes back if it was deleted
// meanwhile.
bool GetDictionaryIndexDir(std::wstring& path) {
  std::wstring folder;
  if (!GetDictionariesDir(folder) || !PathAppendString(folder, L"Index") ||
      !EnsureDirectory(folder))
    return false;
  path = std::move(folder);
  return true;
}

bool GetDefaultDictionaryIconPath(std::wstring& path) {
  // IDI_DICTIONARY_DEFAULT of the program's resources.
  constexpr int kDictionaryIconId = 187;
  std::wstring file;
  if (!GetDictionariesDir(file) || !PathAppendString(file, L"Default.ico")) return false;
  // An icon file that is already there is used as it is, so a replaced "Default.ico" survives.
  if (!FileExists(file)) {
    HICON icon = LoadIconById(kDictionaryIconId, 16);
    if (!icon || !SaveIconToFile(icon, file)) return false;
  }
  path = std::move(file);
  return true;
}

// With dictionaries "C:\D", the path "C:\D\en\a.dat" leaves the rest "en\a.dat" and becomes
// "{Dictionaries}\en\a.dat". The folder itself and paths outside it come back unchanged.
std::wstring CollapseDictionariesPath(const std::wstring& path, const std::wstring& dictionaries) {
  std::wstring rest;
  if (dictionaries.empty() || path.size() <= dictionaries.size() ||
      !PathIsInFolder(path, dictionaries, &rest) || rest.empty())
    return path;
  return CombinePath(kDictionariesPlaceholder, rest);
}

// The placeholder is matched like a folder name, without case and up to a separator.
// "{Dictionaries}\en\a.dat" with "E:\D" gives "E:\D\en\a.dat", and the bare placeholder gives the
// folder itself.
std::wstring ExpandDictionariesPath(const std::wstring& path, const std::wstring& dictionaries) {
  std::wstring rest;
  if (dictionaries.empty() || !PathIsInFolder(path, kDictionariesPlaceholder, &rest)) return path;
  return rest.empty() ? dictionaries : CombinePath(dictionaries, rest);
}

std::wstring CollapseDictionariesPath(const std::wstring& path) {
  return CollapseDictionariesPath(path, KnownDictionariesDir());
}

std::wstring ExpandDictionariesPath(const std::wstring& path) {
  return ExpandDictionariesPath(path, KnownDictionariesDir());
}
