/*
 * Checks which launcher OpenUrl picks for an address and what it passes on, without starting a
 * program. RecordingLauncher stands in for the real launcher and keeps the calls for inspection.
 * An existing browser file is tried first, the system is the fallback, and an address that is not
 * http or https reaches neither.
 */
#include "foundation/system/shell.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_paths.h"

namespace {

class RecordingLauncher : public UrlLauncher {
 public:
  // The call is recorded before the result is returned, so a failed start still counts as an
  // attempt.
  bool OpenWithProgram(const std::wstring& program, const std::wstring& parameters) override {
    programs.push_back(program);
    parameterTexts.push_back(parameters);
    return programSucceeds;
  }
  bool OpenWithSystem(const std::wstring& url) override {
    systemUrls.push_back(url);
    return true;
  }

  bool programSucceeds = true;
  std::vector<std::wstring> programs;
  std::vector<std::wstring> parameterTexts;
  std::vector<std::wstring> systemUrls;
};

std::vector<std::wstring> SplitCommandLine(const std::wstring& text) {
  int count = 0;
  // The array is one block allocated by the system and freed with LocalFree, so the strings are
  // copied out first.
  LPWSTR* argv = ::CommandLineToArgvW(text.c_str(), &count);
  std::vector<std::wstring> split(argv, argv + count);
  ::LocalFree(argv);
  return split;
}

TEST(OpenUrl, ExistingBrowserGetsTheAddressAsOneArgument) {
  testing_support::TempFolder folder;
  std::wstring browser = folder.Child(L"browser.exe");
  ASSERT_TRUE(testing_support::WriteFileBytes(browser, "MZ"));

  // The space, the quotes and the text that looks like a switch would each change the command line
  // if they were passed on unescaped.
  const std::wstring url = L"https://example.test/a b?q=\"x\" --new-window";
  RecordingLauncher launcher;
  EXPECT_TRUE(OpenUrl(browser, url, launcher));
  ASSERT_EQ(1u, launcher.programs.size());
  EXPECT_EQ(browser, launcher.programs[0]);
  EXPECT_TRUE(launcher.systemUrls.empty());
  // CommandLineToArgvW parses the first argument by the simpler rules for a program name, so a
  // dummy name goes in front of the parameters.
  std::vector<std::wstring> split = SplitCommandLine(L"browser.exe " + launcher.parameterTexts[0]);
  // The program name and the address. Without quoting, the spaces in the address would split it in
  // three and give 4.
  ASSERT_EQ(2u, split.size());
  EXPECT_EQ(url, split[1]);
}

TEST(OpenUrl, SystemOpensWhenTheBrowserIsMissingOrFails) {
  testing_support::TempFolder folder;
  std::wstring browser = folder.Child(L"browser.exe");
  ASSERT_TRUE(testing_support::WriteFileBytes(browser, "MZ"));
  const std::wstring url = L"http://example.test/";

  // With no path, or a path to a missing file, the program launch is not even attempted.
  for (const std::wstring& path : {std::wstring(), folder.Child(L"gone.exe")}) {
    RecordingLauncher launcher;
    EXPECT_TRUE(OpenUrl(path, url, launcher));
    EXPECT_TRUE(launcher.programs.empty());
    EXPECT_EQ(std::vector<std::wstring>{url}, launcher.systemUrls);
  }

  RecordingLauncher failing;
  failing.programSucceeds = false;
  // The true result comes from the system launcher, as the browser reported failure.
  EXPECT_TRUE(OpenUrl(browser, url, failing));
  EXPECT_EQ(1u, failing.programs.size());
  EXPECT_EQ(std::vector<std::wstring>{url}, failing.systemUrls);
}

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
  testing_support::TempFolder folder;
  std::wstring browser = folder.Child(L"browser.exe");
  ASSERT_TRUE(testing_support::WriteFileBytes(browser, "MZ"));
  for (const wchar_t* url :
       {L"", L"calc.exe", L"C:\\Windows\\notepad.exe", L"file:///C:/Windows/notepad.exe",
        L"\\\\server\\share\\a.exe", L"javascript:alert(1)", L"http://", L"httpx://a",
        L" https://example.test/"}) {
    RecordingLauncher launcher;
    EXPECT_FALSE(OpenUrl(browser, url, launcher)) << url;
    EXPECT_TRUE(launcher.programs.empty()) << url;
    EXPECT_TRUE(launcher.systemUrls.empty()) << url;
  }
  EXPECT_TRUE(IsWebUrl(L"HTTPS://EXAMPLE.TEST"));
  EXPECT_TRUE(IsWebUrl(L"http://a"));
}

}  // namespace
