#include "foundation/paths/autostart.h"

#include "foundation/command_line.h"
#include "foundation/paths/program_paths.h"
#include "foundation/system/registry.h"

namespace {

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValue[] = L"Verbalynx";

}  // namespace

std::wstring BuildRunAtStartupCommand(const std::wstring& programPath) {
  // A file path holds no quote character, so plain quotes always split back.
  return L"\"" + programPath + L"\" /startup-minimized";
}

bool WriteRunAtStartup(HKEY root, const wchar_t* subKey, const std::wstring& programPath, bool on) {
  platform::RegKey key;
  if (!OpenRegistryKey(root, subKey, KEY_READ | KEY_WRITE, key)) return false;
  if (!on) {
    LONG result = ::RegDeleteValueW(key.get(), kRunValue);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
  }
  if (programPath.empty()) return false;
  std::wstring command = BuildRunAtStartupCommand(programPath);
  DWORD bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
  return ::RegSetValueExW(key.get(), kRunValue, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(command.c_str()), bytes) == ERROR_SUCCESS;
}

bool ReadRunAtStartup(HKEY root, const wchar_t* subKey, const std::wstring& programPath) {
  std::wstring value;
  if (programPath.empty() || !ReadRegistryString(root, subKey, kRunValue, value)) return false;
  CommandLine command;
  command.Parse(value);
  const std::wstring& path = command.GetProgramPath();
  // File names on Windows ignore case; the path may have been written by a
  // start through a link that spelled it differently.
  return ::CompareStringOrdinal(path.c_str(), static_cast<int>(path.size()), programPath.c_str(),
                                static_cast<int>(programPath.size()), TRUE) == CSTR_EQUAL;
}

void SetRunAtStartup(bool on) {
  // The full path of the file, not the first argument of the process's own
  // command line, which may be relative or name a different file.
  std::wstring program;
  if (on && !GetModuleFilePath(program)) return;
  WriteRunAtStartup(HKEY_CURRENT_USER, kRunKey, program, on);
}

bool IsRunAtStartup() {
  std::wstring program;
  return GetModuleFilePath(program) && ReadRunAtStartup(HKEY_CURRENT_USER, kRunKey, program);
}
