// The program file, its folder and the read-only folders shipped beside it,
// and the temporary folder.
#pragma once

#include <string>

// The full path of the program file.
bool GetModuleFilePath(std::wstring& path);
// The program folder joined with the sub-path when one is given.
bool GetModuleDirPath(const wchar_t* subPath, std::wstring& path);

bool GetServicesDir(std::wstring& path);
bool GetPluginsDir(std::wstring& path);
// A language pack's folder in "Locales". The name comes from settings, so it
// must be a single folder name; anything else fails like a missing pack.
bool GetLocaleDir(const std::wstring& name, std::wstring& path);
bool GetXdxfStylesheetPath(std::wstring& path);
// "Themes", or the theme file of the name there; a name that is more than a
// single file name fails like a missing theme.
bool GetThemeFilePath(const wchar_t* name, std::wstring& path);

// The temporary folder; false when it is unknown or too long.
bool GetTempDir(std::wstring& path);
// Creates a new empty file with a unique name and gives its path.
bool CreateTempFile(std::wstring& path);
bool CreateTempFile(const std::wstring& folder, std::wstring& path);
