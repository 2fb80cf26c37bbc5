// The registry value that starts the program with Windows.
#pragma once

#include <windows.h>

#include <string>

// Writes or deletes the value; nothing happens when the key cannot be opened.
void SetRunAtStartup(bool on);
// On when the value names this program file.
bool IsRunAtStartup();

// The same on a given key and program path.
bool WriteRunAtStartup(HKEY root, const wchar_t* subKey, const std::wstring& programPath, bool on);
bool ReadRunAtStartup(HKEY root, const wchar_t* subKey, const std::wstring& programPath);
// The value's text: the quoted program path and the start-up option.
std::wstring BuildRunAtStartupCommand(const std::wstring& programPath);
