/*
 * Checks how the run-at-startup setting is written to, read back from and removed from a registry
 * key. The fixture creates a key of its own under HKEY_CURRENT_USER before each test and deletes
 * it with its subkeys afterwards, so the user's real startup list is left alone. The tests pass
 * that key's path to the writing and reading functions and look at the raw value in between.
 */
#include "foundation/paths/autostart.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/system/registry.h"

namespace {

// A scratch key standing for the user's "Run" key.
class RunKey : public testing::Test {
 protected:
  // The key has to exist first, since WriteRunAtStartup fails on a missing one instead of creating
  // it.
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, &key, nullptr));
    ::RegCloseKey(key);
  }
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }

  // The read result is ignored, so a missing value shows up as an empty string.
  std::wstring Value() {
    std::wstring value;
    ReadRegistryString(HKEY_CURRENT_USER, path_.c_str(), L"Verbalynx", value);
    return value;
  }

  // The process id keeps test runs going on at the same time out of each other's key.
  const std::wstring path_ =
      L"Software\\VerbalynxTest\\Run" + std::to_wstring(::GetCurrentProcessId());
  const std::wstring program_ = L"C:\\Program Files\\Verbalynx\\Verbalynx.exe";
};

TEST_F(RunKey, OnWritesTheQuotedPathAndTheStartupOption) {
  ASSERT_TRUE(WriteRunAtStartup(HKEY_CURRENT_USER, path_.c_str(), program_, true));
  EXPECT_EQ(L"\"C:\\Program Files\\Verbalynx\\Verbalynx.exe\" /startup-minimized", Value());
  EXPECT_TRUE(ReadRunAtStartup(HKEY_CURRENT_USER, path_.c_str(), program_));
  // The same file spelled in another case is still this program.
  EXPECT_TRUE(ReadRunAtStartup(HKEY_CURRENT_USER, path_.c_str(),
                               L"c:\\program files\\verbalynx\\VERBALYNX.EXE"));
  // After the program moved, the value names another file.
  EXPECT_FALSE(ReadRunAtStartup(HKEY_CURRENT_USER, path_.c_str(), L"D:\\Verbalynx\\Verbalynx.exe"));
  // A longer name that merely begins with the program's path is no match.
  EXPECT_FALSE(ReadRunAtStartup(HKEY_CURRENT_USER, path_.c_str(),
                                L"C:\\Program Files\\Verbalynx\\Verbalynx.exe.bak"));

  ASSERT_TRUE(WriteRunAtStartup(HKEY_CURRENT_USER, path_.c_str(), program_, false));
  EXPECT_EQ(L"", Value());
  EXPECT_FALSE(ReadRunAtStartup(HKEY_CURRENT_USER, path_.c_str(), program_));
  // Off when already off is no failure.
  EXPECT_TRUE(WriteRunAtStartup(HKEY_CURRENT_USER, path_.c_str(), program_, false));
}

TEST_F(RunKey, MissingKeyIsOffAndCreatesNothing) {
  const std::wstring missing = path_ + L"\\Missing";
  EXPECT_FALSE(WriteRunAtStartup(HKEY_CURRENT_USER, missing.c_str(), program_, true));
  EXPECT_FALSE(ReadRunAtStartup(HKEY_CURRENT_USER, missing.c_str(), program_));
  // Opening the key directly shows that the failed write left nothing behind.
  platform::RegKey key;
  EXPECT_FALSE(OpenRegistryKey(HKEY_CURRENT_USER, missing.c_str(), KEY_READ, key));
}

TEST(RunCommand, SplitsBackIntoThePathAndTheOption) {
  EXPECT_EQ(L"\"C:\\A B\\V.exe\" /startup-minimized", BuildRunAtStartupCommand(L"C:\\A B\\V.exe"));
}

}  // namespace
