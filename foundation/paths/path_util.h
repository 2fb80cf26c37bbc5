// Folders and path parts. Paths are limited to MAX_PATH characters, as the
// shell's path functions that build them are.
#pragma once

#include <string>
#include <vector>

// Appends in place with a backslash between the parts when needed; leading
// backslashes of the part are dropped. False (path unchanged) when the result
// would not fit.
bool PathAppendString(std::wstring& path, const std::wstring& part);
// The joined path; the base alone when the result would not fit.
std::wstring CombinePath(const std::wstring& base, const std::wstring& part);
void RemovePathExtension(std::wstring& path);
// The part after the last separator.
std::wstring GetFileNamePart(const std::wstring& path);
// The extension with its point; empty when there is none.
std::wstring GetPathExtension(const std::wstring& path);

// True when the file or folder exists.
bool FileExists(const std::wstring& path);
// True when the path exists or the last level of it was created.
bool EnsureDirectory(const std::wstring& path);

// Names (without folder) of the folder's entries matching the mask ("*" when
// empty): files only, or subfolders only without "." and "..". True also when
// nothing matches; false when the folder cannot be listed.
bool EnumerateDirectory(const std::wstring& folder, const std::wstring& mask, bool folders,
                        std::vector<std::wstring>& names);
bool EnumerateFiles(const std::wstring& folder, const std::wstring& mask,
                    std::vector<std::wstring>& names);
bool EnumerateFolders(const std::wstring& folder, std::vector<std::wstring>& names);

// True when the text begins with the folder and the rest, if any, starts at a
// path separator, compared without case. A trailing separator of the folder
// counts as the boundary. The rest (without its leading separators) goes out.
bool PathIsInFolder(const std::wstring& path, const std::wstring& folder, std::wstring* rest);

// A folder name taken from settings: one path component, no separators, no
// drive, neither "." nor "..".
bool IsSinglePathComponent(const std::wstring& name);
