/*
 * Builds a runnable copy of the program in a scratch folder: the executable, its resource folders
 * and a choice of services. Each step is combined into one flag, which tests must check before
 * they start the copy.
 */
#include "tests/app/program_copy.h"

#include <windows.h>

namespace app_tests {

bool CopyFolder(const std::wstring& from, const std::wstring& to) {
  // A folder that already exists is accepted, so a copy can be laid over an earlier one.
  if (!::CreateDirectoryW(to.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
    return false;
  WIN32_FIND_DATAW found = {};
  HANDLE find = ::FindFirstFileW((from + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return true;
  // The copy stands before the && below, so one failure does not stop the remaining entries from
  // being copied.
  bool ok = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring source = from + L"\\" + name;
    const std::wstring target = to + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok = CopyFolder(source, target) && ok;
    else
      ok = ::CopyFileW(source.c_str(), target.c_str(), FALSE) && ok;
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return ok;
}

ProgramCopy::ProgramCopy(const std::wstring& servicesFixture) {
  const std::wstring program = testing_support::ProgramFolder();
  // The flag is still false here, so the copy reports failure.
  if (program.empty()) return;
  ok_ = ::CopyFileW((program + L"\\Verbalynx.exe").c_str(), exe().c_str(), FALSE) != FALSE;
  for (const wchar_t* name : {L"Plugins", L"Locales", L"Themes", L"Resources"})
    ok_ = CopyFolder(program + L"\\" + name, folder_.Child(name)) && ok_;
  const std::wstring services = folder_.Child(L"Services");
  if (servicesFixture.empty())
    ok_ = ::CreateDirectoryW(services.c_str(), nullptr) && ok_;
  else
    ok_ =
        CopyFolder(testing_support::SourceFolder() + L"\\tests\\app\\fixtures\\" + servicesFixture,
                   services) &&
        ok_;
}

// The delegated constructor leaves an empty services folder, which the shipped one then fills.
ProgramCopy::ProgramCopy(ShippedServices) : ProgramCopy(L"") {
  ok_ = ok_ &&
        CopyFolder(testing_support::ProgramFolder() + L"\\Services", folder_.Child(L"Services"));
}

}  // namespace app_tests
