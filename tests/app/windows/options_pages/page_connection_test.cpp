/*
 * Checks the connection page of the options dialog: first its two free conversion functions, then
 * the page itself, open in a live dialog. A dialog test puts values into the global options, opens
 * the page, changes controls through the fixture, and calls Apply, whose result lists the change
 * codes that were sent. The page fills its controls when it opens, so settings and language pack
 * must be in place before OpenConnection runs.
 */
#include "app/windows/options/page_connection.h"

#include <gtest/gtest.h>

#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/settings/proxy_password.h"
#include "foundation/text/text_file.h"
#include "foundation/paths/data_folder.h"
#include "foundation/window_messages.h"
#include "tests/app/windows/options_pages/general_pages_fixture.h"

namespace {

using general_pages_tests::GeneralPagesTest;
using windows::PageInternet;

// Leading digits count up to the first other character, so "80abc" gives 80, and text that does
// not begin with a digit gives 0, a leading space or minus sign included. Anything above 65535
// becomes 8080 instead of being cut to 16 bits.
TEST(PageConnectionRules, PortTextGivesThePortStored) {
  struct Case {
    const wchar_t* text;
    int port;
  } cases[] = {
      {L"3128", 3128},
      {L"", 0},
      {L"proxy", 0},
      {L"80abc", 80},
      {L"65535", 65535},
      {L"65536", 8080},
      {L"70000", 8080},
      {L"-1", 0},
      {L" 81", 0},
      {L"4294967297", 8080},  // would wrap to 1 in 32 bits
      {L"99999999999999999999", 8080},
      {L"0008080", 8080},
  };
  for (const Case& c : cases) EXPECT_EQ(windows::ProxyPortFromText(c.text), c.port) << c.text;
}

// The item text is in seconds and the result in milliseconds, so "30" gives 30 * 1000 = 30000. An
// empty optional stands for no selection and hands back the second argument, even when that is 0.
TEST(PageConnectionRules, TimeoutOfTheSelectedItemOrTheStoredOne) {
  EXPECT_EQ(windows::TimeoutToApply(std::wstring(L"30"), 10000), 30000);
  EXPECT_EQ(windows::TimeoutToApply(std::wstring(L"120"), 10000), 120000);
  // No item offers the stored value: nothing is selected and it stays.
  EXPECT_EQ(windows::TimeoutToApply(std::nullopt, 20000), 20000);
  EXPECT_EQ(windows::TimeoutToApply(std::nullopt, 0), 0);
}

class PageConnectionTest : public GeneralPagesTest {
 protected:
  // 11 is the number under which a language pack lists this page, as the last test here shows.
  PageInternet& OpenConnection() { return Open(std::make_unique<PageInternet>(), 11); }
  bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
  // A cue banner is not part of the window text, so it needs its own message. The zeroed buffer
  // makes a control without a banner compare as an empty string.
  std::wstring Cue(int id) const {
    wchar_t text[64] = {};
    ::SendMessageW(Item(id), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(text), 64);
    return text;
  }
};

TEST_F(PageConnectionTest, ShowsTheSettingsWithModesInTheirOrder) {
  Options& options = GetOptions();
  options.timeout = 15000;
  options.proxy.mode = 2;
  options.proxy.host = L"proxy.local";
  options.proxy.port = 3128;
  options.proxy.user = L"me";
  options.proxy.password = L"secret";
  options.proxy.scheme = 5;
  OpenConnection();
  EXPECT_EQ(ComboText(IDC_CONNECTION_TIMEOUT), L"15");
  EXPECT_EQ(ComboText(IDC_CONNECTION_PROXY_MODE), L"Manual proxy configuration");
  EXPECT_EQ(ComboText(IDC_CONNECTION_PROXY_SCHEME), L"SOCKS5");
  EXPECT_EQ(Text(IDC_CONNECTION_HOST), L"proxy.local");
  EXPECT_EQ(Text(IDC_CONNECTION_PORT), L"3128");
  EXPECT_EQ(Text(IDC_CONNECTION_USERNAME), L"me");
  EXPECT_EQ(Text(IDC_CONNECTION_PASSWORD), L"secret");
  // The style only masks what is drawn; reading the window text above still gives the real
  // password.
  EXPECT_TRUE(::GetWindowLongW(Item(IDC_CONNECTION_PASSWORD), GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(Cue(IDC_CONNECTION_HOST), L"Host");
  EXPECT_EQ(Cue(IDC_CONNECTION_PASSWORD), L"Password");

  HWND modes = Item(IDC_CONNECTION_PROXY_MODE);
  const wchar_t* order[] = {L"No proxy", L"Use system proxy settings",
                            L"Auto-detect proxy settings", L"Manual proxy configuration"};
  // Item data carries the stored mode number, which is not the row position: row 0, "No proxy",
  // holds 1 and row 1, the system settings, holds 0. Storing the selected index as the mode would
  // swap those two.
  const int data[] = {1, 0, 3, 2};
  ASSERT_EQ(::SendMessageW(modes, CB_GETCOUNT, 0, 0), 4);
  for (int i = 0; i < 4; ++i) {
    wchar_t text[64] = {};
    ::SendMessageW(modes, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, order[i]);
    EXPECT_EQ(::SendMessageW(modes, CB_GETITEMDATA, i, 0), data[i]);
  }
  for (int id : {IDC_CONNECTION_PROXY_SCHEME, IDC_CONNECTION_HOST, IDC_CONNECTION_PORT,
                 IDC_CONNECTION_USERNAME, IDC_CONNECTION_PASSWORD})
    EXPECT_TRUE(Enabled(id)) << id;

  // Any other mode greys the manual fields at once; choosing manual again
  // brings them back.
  ASSERT_TRUE(ChooseText(IDC_CONNECTION_PROXY_MODE, L"No proxy"));
  EXPECT_FALSE(Enabled(IDC_CONNECTION_HOST));
  EXPECT_FALSE(Enabled(IDC_CONNECTION_PROXY_SCHEME));
  EXPECT_TRUE(ApplyEnabled());
  ASSERT_TRUE(ChooseText(IDC_CONNECTION_PROXY_MODE, L"Manual proxy configuration"));
  EXPECT_TRUE(Enabled(IDC_CONNECTION_PASSWORD));
}

TEST_F(PageConnectionTest, ApplySendsCodeFourOnlyForAChange) {
  GetOptions().proxy.host = L"kept";
  OpenConnection();
  // Opening the page and applying at once sends nothing, so a code means that a value really
  // differs from the stored one.
  EXPECT_EQ(Apply(), std::vector<int>{});

  ASSERT_TRUE(ChooseText(IDC_CONNECTION_TIMEOUT, L"30"));
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedProxy});
  EXPECT_EQ(GetOptions().timeout, 30000);
  EXPECT_EQ(Apply(), std::vector<int>{});

  // The manual fields are written although greyed.
  SetText(IDC_CONNECTION_PASSWORD, L"new secret");
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedProxy});
  EXPECT_EQ(GetOptions().proxy.password, L"new secret");
  // The host was loaded into its greyed box on opening, so writing every field back keeps it.
  EXPECT_EQ(GetOptions().proxy.host, L"kept");
}

TEST_F(PageConnectionTest, APortPastTheRangeBecomes8080WithoutEnablingApply) {
  OpenConnection();
  SetText(IDC_CONNECTION_PORT, L"70000");
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedProxy});
  EXPECT_EQ(GetOptions().proxy.port, 8080);
  // The corrected port goes back into the box. That is a text change too, and it must not enable
  // Apply again after the settings were just written.
  EXPECT_EQ(Text(IDC_CONNECTION_PORT), L"8080");
  EXPECT_FALSE(ApplyEnabled());

  SetText(IDC_CONNECTION_PORT, L"letters");
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedProxy});
  EXPECT_EQ(GetOptions().proxy.port, 0);
  EXPECT_EQ(Text(IDC_CONNECTION_PORT), L"0");
}

TEST_F(PageConnectionTest, ValuesNoItemOffersAreKeptOrShownAsTheFirst) {
  Options& options = GetOptions();
  options.timeout = 20000;
  // No item stands for scheme 7, so the first one is selected. Apply then finds 0 where 7 was
  // stored and sends the code although nobody touched a control.
  options.proxy.scheme = 7;
  OpenConnection();
  EXPECT_EQ(ComboText(IDC_CONNECTION_TIMEOUT), L"");
  EXPECT_EQ(ComboText(IDC_CONNECTION_PROXY_SCHEME), L"HTTP");
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedProxy});
  EXPECT_EQ(options.timeout, 20000);  // never 0, which would mean no limit
  EXPECT_EQ(options.proxy.scheme, 0);
}

TEST_F(PageConnectionTest, ThePasswordReachesTheFileInItsProtectedForm) {
  OpenConnection();
  SetText(IDC_CONNECTION_PASSWORD, L"pa55word");
  ::SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  std::wstring path, text;
  ASSERT_TRUE(GetOptionsFilePath(path));
  ASSERT_TRUE(ReadTextFile(path, text));
  EXPECT_EQ(text.find(L"pa55word"), std::wstring::npos);
  // Loading into a fresh object shows that the password can be recovered from the file, not merely
  // from the options in memory.
  Options loaded;
  ASSERT_TRUE(loaded.LoadFrom(path));
  EXPECT_EQ(loaded.proxy.password, L"pa55word");
}

TEST_F(PageConnectionTest, TheLanguagePackNamesTheModesByNumberAndTheCueBanners) {
  ASSERT_TRUE(
      GetLanguagePack().Parse(LR"({"Windows": [{"Id": 11, "Controls": [
      [1135, [[0, "System"], [1, "Kein Proxy"], [2, "Manuell"], [3, "Automatisch"]]],
      [1034, "Server"]]}]})"));
  GetOptions().proxy.mode = 3;
  OpenConnection();
  // The pack's numbers are stored modes, not rows: mode 3 shows "Automatisch", and row 0 still
  // belongs to mode 1, "Kein Proxy".
  EXPECT_EQ(ComboText(IDC_CONNECTION_PROXY_MODE), L"Automatisch");
  wchar_t first[64] = {};
  ::SendMessageW(Item(IDC_CONNECTION_PROXY_MODE), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, L"Kein Proxy");
  EXPECT_EQ(Cue(IDC_CONNECTION_HOST), L"Server");
  // The pack gives no text for the port, so the built-in banner stays.
  EXPECT_EQ(Cue(IDC_CONNECTION_PORT), L"Port");
}

}  // namespace
