/*
 * Checks the translation of kernel device paths to drive letters with a made-up drive table, then
 * the process queries against the test's own process. The test process is a convenient subject
 * because its module path is known from GetModuleFilePath. Failing queries must return false and
 * leave the output string as it was.
 */
#include "foundation/system/process_info.h"

#include <gtest/gtest.h>

#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "tests/foundation/system/test_window.h"

namespace {

// Windows paths ignore case, and two system calls may spell the same path differently.
bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

TEST(ProcessInfo, DevicePathsMapToDriveLetters) {
  const DriveDevices drives = {
      {L'C', L"\\Device\\HarddiskVolume1"},
      {L'D', L"\\Device\\HarddiskVolume10"},
      {L'Z', L"\\??\\unix"},
  };
  const struct {
    const wchar_t* device;
    const wchar_t* expected;
  } cases[] = {
      {L"\\Device\\HarddiskVolume1\\Windows\\notepad.exe", L"C:\\Windows\\notepad.exe"},
      // Volume1 is no prefix of Volume10.
      {L"\\Device\\HarddiskVolume10\\Tools\\a.exe", L"D:\\Tools\\a.exe"},
      {L"\\device\\harddiskvolume1\\x.exe", L"C:\\x.exe"},
      {L"\\??\\unix\\tmp\\b.exe", L"Z:\\tmp\\b.exe"},
      {L"\\Device\\HarddiskVolume2\\c.exe", L"\\Device\\HarddiskVolume2\\c.exe"},
      {L"\\Device\\HarddiskVolume100\\c.exe", L"\\Device\\HarddiskVolume100\\c.exe"},
  };
  // A device name matches without regard to case and only up to a backslash. HarddiskVolume100
  // begins with both listed names, but a 0 follows where the separator should be, so the path
  // comes back unchanged.
  for (const auto& c : cases) EXPECT_EQ(c.expected, DevicePathToDrivePath(c.device, drives));
  EXPECT_EQ(L"\\Device\\X\\a", DevicePathToDrivePath(L"\\Device\\X\\a", {}));
}

TEST(ProcessInfo, OwnProcessAndWindow) {
  std::wstring module;
  ASSERT_TRUE(GetModuleFilePath(module));

  std::wstring name;
  ASSERT_TRUE(GetProcessFileName(::GetCurrentProcessId(), name));
  EXPECT_TRUE(EqualNoCase(GetFileNamePart(module), name)) << name;

  std::wstring image;
  ASSERT_TRUE(GetProcessImagePath(::GetCurrentProcessId(), image));
  EXPECT_TRUE(EqualNoCase(module, image)) << image;

  // The window is created by this process, so its owner's name must equal the one found by process
  // id above.
  system_tests::TestWindow window(system_tests::PlainClass(), WS_POPUP, 0, {0, 0, 10, 10});
  std::wstring windowName;
  ASSERT_TRUE(GetWindowProcessName(window.get(), windowName));
  EXPECT_EQ(name, windowName);
}

TEST(ProcessInfo, UnknownProcessOrWindowFails) {
  // One string goes through all the failing calls, so a write by any of them shows in the last
  // check.
  std::wstring text = L"unchanged";
  // Process ids are multiples of four; this one is never used.
  EXPECT_FALSE(GetProcessDevicePath(0xFFFFFFF1u, text));
  EXPECT_FALSE(GetProcessFileName(0xFFFFFFF1u, text));
  EXPECT_FALSE(GetWindowProcessName(nullptr, text));
  EXPECT_EQ(L"unchanged", text);
}

}  // namespace
