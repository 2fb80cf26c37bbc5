/*
 * Finds the program file of a process from its image path, which the kernel gives with a device
 * name in place of a drive letter. GetProcessFileName takes the last part of it, while
 * GetProcessImagePath swaps the device for a letter from a drive table queried anew on each call.
 * The getters write their output only on success.
 */
#include "foundation/system/process_info.h"

#include <psapi.h>
#include <shlwapi.h>

#include "foundation/paths/path_util.h"
#include "platform/win/unique_handle.h"

namespace {

bool OpenForQuery(DWORD processId, platform::Handle& process) {
  // The limited right is granted for elevated processes too, so exceptions
  // still match programs that run as administrator.
  process.reset(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  // Windows before Vista does not know the limited right, so the older one is tried second.
  if (!process) process.reset(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
  return process.valid();
}

}  // namespace

bool GetProcessDevicePath(DWORD processId, std::wstring& path) {
  platform::Handle process;
  if (!OpenForQuery(processId, process)) return false;
  wchar_t buffer[MAX_PATH] = {};
  DWORD length = ::GetProcessImageFileNameW(process.get(), buffer, MAX_PATH);
  if (length == 0) return false;
  path.assign(buffer, length);
  return true;
}

bool GetProcessFileName(DWORD processId, std::wstring& name) {
  std::wstring path;
  if (!GetProcessDevicePath(processId, path)) return false;
  std::wstring file = GetFileNamePart(path);
  if (file.empty()) return false;
  name = std::move(file);
  return true;
}

bool GetWindowProcessName(HWND window, std::wstring& name) {
  DWORD processId = 0;
  if (!window || !::GetWindowThreadProcessId(window, &processId) || processId == 0) return false;
  return GetProcessFileName(processId, name);
}

DriveDevices QueryDriveDevices() {
  DriveDevices drives;
  for (wchar_t letter = L'A'; letter <= L'Z'; ++letter) {
    wchar_t drive[3] = {letter, L':', L'\0'};
    wchar_t device[MAX_PATH] = {};
    // A letter without a device fails the query and is left out. The buffer may hold several
    // names, each ending in a zero; the first, which is the current mapping, is the one stored.
    if (::QueryDosDeviceW(drive, device, MAX_PATH) && device[0])
      drives.emplace_back(letter, device);
  }
  return drives;
}

std::wstring DevicePathToDrivePath(const std::wstring& devicePath, const DriveDevices& drives) {
  for (const auto& [letter, device] : drives) {
    std::wstring rest;
    // "\Device\HarddiskVolume1" must not claim "\Device\HarddiskVolume10".
    if (!PathIsInFolder(devicePath, device, &rest)) continue;
    // The rest follows the backslash directly: with C standing for \Device\HarddiskVolume3,
    // \Device\HarddiskVolume3\Tools\a.exe becomes C:\Tools\a.exe.
    std::wstring path{letter, L':', L'\\'};
    return path + rest;
  }
  return devicePath;
}

bool GetProcessImagePath(DWORD processId, std::wstring& path) {
  std::wstring device;
  if (!GetProcessDevicePath(processId, device)) return false;
  path = DevicePathToDrivePath(device, QueryDriveDevices());
  return true;
}
