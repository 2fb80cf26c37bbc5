// PROVISIONAL: stands in for the language table, paths, hex and password
// helpers until they land; replaced by calls to them.
#include "foundation/settings/options_system.h"

#include <windows.h>

namespace settings {

bool OptionsFilePath(std::wstring& path) {
  wchar_t module[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  path = module;
  path.resize(path.find_last_of(L'\\'));
  path += L"\\Data";
  ::CreateDirectoryW(path.c_str(), nullptr);
  path += L"\\Options.json";
  return true;
}

bool PathExists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring DecodeStoredPassword(const std::wstring& stored) { return stored; }
std::wstring EncodeStoredPassword(const std::wstring& password) { return password; }

}  // namespace settings
