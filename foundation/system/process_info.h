// The program file of a process, and of the process that owns a window.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// The image path in the kernel's device form ("\Device\HarddiskVolume1\...").
bool GetProcessDevicePath(DWORD processId, std::wstring& path);
// The file name part of the image path.
bool GetProcessFileName(DWORD processId, std::wstring& name);
bool GetWindowProcessName(HWND window, std::wstring& name);
// The image path with its device replaced by the drive letter; the device
// form when no drive maps to it.
bool GetProcessImagePath(DWORD processId, std::wstring& path);

// Drive letters and the device names they stand for, as QueryDosDeviceW gives them.
using DriveDevices = std::vector<std::pair<wchar_t, std::wstring>>;
DriveDevices QueryDriveDevices();
// The first drive (in letter order) whose device is the path's prefix, ending
// at a separator, replaced by the letter and colon; otherwise the path.
std::wstring DevicePathToDrivePath(const std::wstring& devicePath, const DriveDevices& drives);
