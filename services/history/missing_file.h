// Both history files treat a file that is not there as an empty history, but
// one that is there and cannot be read as a failure.
#pragma once

#include <windows.h>

#include <string>

inline bool IsMissingFile(const std::wstring& path) {
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  DWORD error = ::GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
