// Where the tests find the built program and their fixtures, and scratch
// folders that are removed again.
#pragma once

#include <string>

namespace testing_support {

// A folder named by an environment variable of the test run, as a Windows
// path; empty when the variable is not set.
std::wstring FolderFromEnvironment(const wchar_t* name);

// The folder of Verbalynx.exe and the files shipped beside it.
std::wstring ProgramFolder();
// The checked-out source tree (fixtures live under tests/).
std::wstring SourceFolder();

// A new empty folder under the temporary folder, removed with its contents
// when the object goes.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::wstring& path() const { return path_; }
  std::wstring Child(const std::wstring& name) const { return path_ + L"\\" + name; }

 private:
  std::wstring path_;
};

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool ReadFileBytes(const std::wstring& path, std::string& bytes);

}  // namespace testing_support
