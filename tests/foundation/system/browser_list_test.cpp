/*
 * Checks how browsers are collected from two scratch registry trees below HKEY_CURRENT_USER, so
 * the fixture tests do not depend on what is installed. A test writes entries with AddBrowser or
 * SetDefault, calls Fill, then looks browsers up by their registry key name, not by their display
 * name. Mind the argument order: Fill takes the machine root first, GetDefaultBrowserName the user
 * root first. The last test uses no fixture and walks the list GetBrowserList returns on the
 * running system.
 */
#include "foundation/system/browser_list.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "tests/support/test_paths.h"

namespace {

// Two scratch registry trees standing for the machine and the user.
class BrowserRegistry : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the key keeps two test runs at the same time from sharing a tree, which
    // TearDown of either would delete.
    base_ = L"Software\\VerbalynxTest\\Browsers" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegCreateKeyExW(HKEY_CURRENT_USER, (base_ + L"\\Machine").c_str(), 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &machine_, nullptr));
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegCreateKeyExW(HKEY_CURRENT_USER, (base_ + L"\\User").c_str(), 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &user_, nullptr));
    // Entries whose program file is missing are expected to drop out of the list, so the programs
    // must exist on disk. They are never started, so two bytes of content are enough.
    for (const wchar_t* name : {L"first.exe", L"second.exe", L"with space.exe"}) {
      std::wstring path = folder_.Child(name);
      ASSERT_TRUE(testing_support::WriteFileBytes(path, "MZ"));
    }
  }
  // Google Test calls this even when an assertion in SetUp failed, so either handle may still be
  // null.
  void TearDown() override {
    if (machine_) ::RegCloseKey(machine_);
    if (user_) ::RegCloseKey(user_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, base_.c_str());
  }

  // The null value name addresses the key's default value, and RegSetKeyValueW creates missing
  // subkeys on the way. The size is in bytes and includes the terminating zero: "First" takes (5 +
  // 1) * 2 = 12.
  static void SetDefault(HKEY root, const std::wstring& subKey, const std::wstring& value) {
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegSetKeyValueW(root, subKey.c_str(), nullptr, REG_SZ, value.c_str(),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
  }
  // A browser below the native list; the list it is enumerated from may differ.
  static void AddBrowser(HKEY root, const std::wstring& key, const std::wstring& name,
                         const std::wstring& command, bool wowList = false) {
    const std::wstring clients = L"Software\\Clients\\StartMenuInternet\\" + key;
    SetDefault(root, clients, name);
    SetDefault(root, clients + L"\\shell\\open\\command", command);
    if (wowList)
      SetDefault(root, L"Software\\WOW6432Node\\Clients\\StartMenuInternet\\" + key, L"");
  }

  std::wstring File(const wchar_t* name) const { return folder_.Child(name); }

  testing_support::TempFolder folder_;
  std::wstring base_;
  HKEY machine_ = nullptr;
  HKEY user_ = nullptr;
};

TEST_F(BrowserRegistry, CommandsAsPathsAndAsCommandLines) {
  AddBrowser(machine_, L"First", L"First Browser", File(L"first.exe"));
  // The path has to be taken from between the quotes; cutting at the first space would leave a
  // file that does not exist.
  AddBrowser(machine_, L"Second", L"Second Browser",
             L"\"" + File(L"with space.exe") + L"\" -osint -url \"%1\"");
  // SetUp creates no gone.exe, so this entry is well formed but leads nowhere.
  AddBrowser(machine_, L"Gone", L"Gone Browser", L"\"" + File(L"gone.exe") + L"\" \"%1\"");
  AddBrowser(machine_, L"NoCommand", L"", L"");

  BrowserList list;
  list.Fill(machine_, user_);
  // Four keys were written; the one with the missing file and the one with the empty command are
  // left out.
  EXPECT_EQ(2u, list.browsers().size());
  EXPECT_EQ(L"First Browser", list.GetDisplayName(L"First"));
  EXPECT_EQ(File(L"first.exe"), list.GetProgramPath(L"First"));
  EXPECT_EQ(L"Second Browser", list.GetDisplayName(L"Second"));
  EXPECT_EQ(File(L"with space.exe"), list.GetProgramPath(L"Second"));
  EXPECT_EQ(nullptr, list.Find(L"Gone"));
  // The getters answer an unknown key with an empty string, so callers need no Find beforehand.
  EXPECT_EQ(L"", list.GetDisplayName(L"Gone"));
  EXPECT_EQ(L"", list.GetProgramPath(L"NoCommand"));
}

TEST_F(BrowserRegistry, UserEntriesReplaceMachineEntries) {
  AddBrowser(machine_, L"First", L"Machine First", File(L"first.exe"));
  AddBrowser(machine_, L"Second", L"Machine Second", File(L"second.exe"));
  AddBrowser(user_, L"First", L"User First", File(L"second.exe"));

  BrowserList list;
  list.Fill(machine_, user_);
  // Three entries under two key names: the user's First takes the place of the machine's, with
  // both its name and its path.
  EXPECT_EQ(2u, list.browsers().size());
  EXPECT_EQ(L"User First", list.GetDisplayName(L"First"));
  EXPECT_EQ(File(L"second.exe"), list.GetProgramPath(L"First"));
  EXPECT_EQ(L"Machine Second", list.GetDisplayName(L"Second"));

  // A second fill starts from an empty list.
  list.Fill(user_, user_);
  // The user tree holds just First, so a Second left over from the previous fill would make this
  // 2.
  EXPECT_EQ(1u, list.browsers().size());
}

TEST_F(BrowserRegistry, The32BitListNamesBrowsersOfTheNativeList) {
  AddBrowser(machine_, L"Listed", L"Listed Browser", File(L"first.exe"), true);
  AddBrowser(machine_, L"Unlisted", L"Unlisted Browser", File(L"second.exe"));

  BrowserList list;
  list.Fill(machine_, user_);
  // Once the tree has a 32-bit list, its key names decide what is enumerated, while name and
  // command still come from the native key. Unlisted has a working program but is missing from
  // that list.
  EXPECT_EQ(1u, list.browsers().size());
  EXPECT_EQ(L"Listed Browser", list.GetDisplayName(L"Listed"));
}

TEST_F(BrowserRegistry, DefaultBrowserFromUserThenMachine) {
  std::wstring name;
  EXPECT_FALSE(GetDefaultBrowserName(user_, machine_, name));
  SetDefault(machine_, L"Software\\Clients\\StartMenuInternet", L"MachineChoice");
  ASSERT_TRUE(GetDefaultBrowserName(user_, machine_, name));
  EXPECT_EQ(L"MachineChoice", name);
  // The machine's value is still present here, so this shows precedence and not a mere fallback.
  SetDefault(user_, L"Software\\Clients\\StartMenuInternet", L"UserChoice");
  ASSERT_TRUE(GetDefaultBrowserName(user_, machine_, name));
  EXPECT_EQ(L"UserChoice", name);
}

// Links go to the system unless the setting names an installed browser.
TEST(DefaultBrowser, PathOnlyForAnInstalledBrowser) {
  Options options;
  options.default_browser_id.clear();
  EXPECT_EQ(L"", options.GetDefaultBrowserPath());
  options.default_browser_id = L"No Such Browser Key";
  EXPECT_EQ(L"", options.GetDefaultBrowserPath());
  // On a system without browsers this loop runs zero times and the two checks for an empty path
  // are all that is tested.
  for (const auto& [key, browser] : GetBrowserList().browsers()) {
    options.default_browser_id = key;
    EXPECT_EQ(browser.programPath, options.GetDefaultBrowserPath());
  }
}

}  // namespace
