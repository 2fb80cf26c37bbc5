// The data folder, where everything the program writes lives: beside the
// program ("Data") when it runs portable, else "Verbalynx" in the user's
// roaming application data. Also the offline dictionaries' folders there.
#pragma once

#include <string>

// Whether this copy of the program runs portable; decided once per run from
// the uninstall registration.
bool IsPortable();
// The rule itself: an installed copy is one whose uninstall command begins
// with its program folder (compared without case over the folder's length).
bool IsInstalledCopy(const std::wstring& uninstallString, const std::wstring& programFolder);

// The data folder, created (one level) when missing.
bool GetDataDir(std::wstring& path);
// The data folder joined with the name; with the flag that path itself is
// made a folder.
bool GetDataFilePath(const std::wstring& name, bool createFolder, std::wstring& path);
bool GetOptionsFilePath(std::wstring& path);
bool GetHistoryFilePath(std::wstring& path);
bool GetDictionaryHistoryFilePath(std::wstring& path);
bool GetExceptionsFilePath(std::wstring& path);

// Puts the data folder somewhere else for the rest of the run (an empty path
// goes back to the normal rule); tests keep their files out of the program
// folder with it.
void SetDataDirForTesting(const std::wstring& folder);

// "Dictionaries" in the data folder, created when missing and kept for the run.
bool GetDictionariesDir(std::wstring& path);
// "Index" in "Dictionaries", created when missing.
bool GetDictionaryIndexDir(std::wstring& path);

// "Default.ico" in "Dictionaries", the icon of dictionaries without one of
// their own; written from the program's icon when it is missing.
bool GetDefaultDictionaryIconPath(std::wstring& path);

// Stored dictionary paths name files in "Dictionaries" through a placeholder,
// so that they survive a move of the data folder.
extern const wchar_t kDictionariesPlaceholder[];
std::wstring CollapseDictionariesPath(const std::wstring& path);
std::wstring ExpandDictionariesPath(const std::wstring& path);
// The same against a given "Dictionaries" folder (empty: unknown).
std::wstring CollapseDictionariesPath(const std::wstring& path, const std::wstring& dictionaries);
std::wstring ExpandDictionariesPath(const std::wstring& path, const std::wstring& dictionaries);
