/*
 * Turns folders named in the environment into Windows paths without a trailing backslash, makes
 * scratch folders with names unique to the process, and reads and writes whole files. A failed
 * lookup gives an empty path, a failed file call gives false.
 */
#include "tests/support/test_paths.h"

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace testing_support {

// The test runner hands folders over as environment variables in the host's
// form; a path that starts with "/" is reached through Wine's Z: drive.
std::wstring FolderFromEnvironment(const wchar_t* name) {
  wchar_t buffer[MAX_PATH * 2] = {};
  DWORD length = ::GetEnvironmentVariableW(name, buffer, MAX_PATH * 2);
  // A value too long for the buffer makes the call return the size it needs, so it counts as not
  // set.
  if (length == 0 || length >= MAX_PATH * 2) return {};
  std::wstring path(buffer, length);
  // For example /srv/out/ becomes Z:\srv\out after the steps below.
  if (!path.empty() && path[0] == L'/') path = L"Z:" + path;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

std::wstring ProgramFolder() { return FolderFromEnvironment(L"VERBALYNX_BIN_DIR"); }

std::wstring SourceFolder() { return FolderFromEnvironment(L"VERBALYNX_SOURCE_DIR"); }

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  for (;;) {
    path_ = std::wstring(temp) + L"vxtest-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter++);
    if (::CreateDirectoryW(path_.c_str(), nullptr)) break;
    // Only a taken name, such as one left by an earlier process with the same id, is worth the
    // next number; other errors would repeat for ever.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
}

TempFolder::~TempFolder() {
  // pFrom is a list that ends with two null characters: this one and the one that c_str() adds.
  std::wstring from = path_ + L'\0';
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NO_UI;
  ::SHFileOperationW(&op);
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(file);
  return ok && written == bytes.size();
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
  // Write sharing allows reading a file that another process still holds open for writing.
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size = {};
  ::GetFileSizeEx(file, &size);
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  // An empty file needs no read: ok is true and 0 equals 0.
  BOOL ok = bytes.empty() ||
            ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  ::CloseHandle(file);
  return ok && read == bytes.size();
}

}  // namespace testing_support
