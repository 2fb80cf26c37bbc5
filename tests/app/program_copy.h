// A scratch copy of the program folder for tests that start the real
// program: its "Data" folder lands there and never in the build's folder.
#pragma once

#include <string>

#include "tests/support/test_paths.h"

namespace app_tests {

class ProgramCopy {
 public:
  // With a services fixture the copy's "Services" folder holds it (a folder
  // under tests/app/fixtures); without one it stays empty.
  explicit ProgramCopy(const std::wstring& servicesFixture = L"Services");
  // With the "Services" folder shipped beside the built program.
  struct ShippedServices {};
  explicit ProgramCopy(ShippedServices);

  bool ok() const { return ok_; }
  std::wstring exe() const { return folder_.Child(L"Verbalynx.exe"); }
  std::wstring OptionsFile() const { return folder_.Child(L"Data\\Options.json"); }

 private:
  testing_support::TempFolder folder_;
  bool ok_ = false;
};

bool CopyFolder(const std::wstring& from, const std::wstring& to);

}  // namespace app_tests
