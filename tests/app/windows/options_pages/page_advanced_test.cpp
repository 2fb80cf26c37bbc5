/*
 * Checks the advanced options page against a made-up set of browsers and a default browser chosen
 * by the test, so the results do not depend on what is installed. The fixture registers the
 * browsers, a page subclass hands them to the real page code, and the tests set options, open the
 * page, change controls and compare the options and change codes after Apply. Token fetches are
 * only counted, except in the last test, which lets the real fetch run against a local server.
 */
#include "app/windows/options/page_advanced.h"

#include <commctrl.h>

#include <atomic>
#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "services/script/tokens.h"
#include "tests/support/loopback_server.h"
#include "tests/support/message_pump.h"
#include "tests/app/windows/options_pages/general_pages_fixture.h"

namespace {

using general_pages_tests::GeneralPagesTest;
using windows::PageAdvanced;

// Browsers registered below a key of the test's own, as the system lists them.
class TestBrowsers {
 public:
  // The process id in the path keeps test programs that run at the same time out of each other's
  // keys.
  TestBrowsers() {
    path_ = L"Software\\VerbalynxTest\\Browsers" + std::to_wstring(::GetCurrentProcessId());
    ::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &root_, nullptr);
    // The running test program stands in for each browser, so every registered command names a
    // file that exists.
    wchar_t program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    Add(L"FIREFOX.EXE", L"Mozilla Firefox", program);
    Add(L"Opera", L"Opera Browser", program);
    Add(L"IEXPLORE.EXE", L"Internet Explorer", program);
    // The test's own key is passed for both arguments, so the list is filled from the entries
    // added above.
    list.Fill(root_, root_);
  }
  ~TestBrowsers() {
    // The handle is closed before the tree below the path is deleted.
    if (root_) ::RegCloseKey(root_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
  }
  BrowserList list;

 private:
  // The unnamed value of the browser's key holds the display name. Registry sizes are in bytes and
  // include the terminator: "Opera Browser" has 13 characters, so (13 + 1) * 2 = 28 bytes are
  // written.
  void Add(const std::wstring& key, const std::wstring& name, const std::wstring& program) {
    const std::wstring browser = L"Software\\Clients\\StartMenuInternet\\" + key;
    ::RegSetKeyValueW(root_, browser.c_str(), nullptr, REG_SZ, name.c_str(),
                      static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
    // The quotes keep a program path with spaces together as one part of the command line.
    const std::wstring command = L"\"" + program + L"\"";
    ::RegSetKeyValueW(root_, (browser + L"\\shell\\open\\command").c_str(), nullptr, REG_SZ,
                      command.c_str(), static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  }
  std::wstring path_;
  HKEY root_ = nullptr;
};

// The real page with three hooks replaced: where the browsers come from, which one is the system's
// default, and what a token refresh does.
class TestAdvancedPage : public PageAdvanced {
 public:
  explicit TestAdvancedPage(const BrowserList& browsers) : browsers_(browsers) {}
  std::wstring systemDefault = L"Opera";
  int tokenRefreshes = 0;
  // Off by default, so that a domain change in a test is counted without a request going out.
  bool realTokenRefresh = false;

 protected:
  const BrowserList& Browsers() override { return browsers_; }
  bool DefaultBrowserKey(std::wstring& key) override {
    // The answer is a registry key name, not a display name: "Opera" is the key whose entry is
    // shown as "Opera Browser".
    key = systemDefault;
    return true;
  }
  void RefreshToken() override {
    // Counted in either case, whether or not the real refresh follows.
    ++tokenRefreshes;
    if (realTokenRefresh) PageAdvanced::RefreshToken();
  }

 private:
  // Only a reference, so the list has to outlive the page.
  const BrowserList& browsers_;
};

class PageAdvancedTest : public GeneralPagesTest {
 protected:
  TestAdvancedPage& OpenAdvanced() {
    return Open(std::make_unique<TestAdvancedPage>(browsers_.list), 17);
  }
  // The page refers to this list. TearDown closes the window and its page before the fixture's
  // members are destroyed, so the list is still there while the page lives.
  TestBrowsers browsers_;
};

TEST_F(PageAdvancedTest, ShowsTheSettings) {
  Options& options = GetOptions();
  options.default_browser_id = L"FIREFOX.EXE";
  // The stored numbers select entries: 1 here is shown as "Ctrl + Insert", and 2 for the layout
  // indicator as "Language name".
  options.copy_action = 1;
  options.layout_indicator = 2;
  options.preferred_domain = L"cn";
  options.remove_line_breaks = true;
  options.switch_mouse_mode_on_tray_click = false;
  options.ocr_api_key = L"my-key";
  OpenAdvanced();
  EXPECT_EQ(ComboText(IDC_ADVANCED_BROWSER), L"Mozilla Firefox");
  EXPECT_EQ(ComboText(IDC_ADVANCED_COPY_ACTION), L"Ctrl + Insert");
  EXPECT_EQ(ComboText(IDC_ADVANCED_LAYOUT_INDICATOR), L"Language name");
  EXPECT_EQ(ComboText(IDC_ADVANCED_DOMAIN), L"cn");
  EXPECT_EQ(::IsDlgButtonChecked(page_->hwnd(), IDC_ADVANCED_REMOVE_LINE_BREAKS), BST_CHECKED);
  EXPECT_EQ(::IsDlgButtonChecked(page_->hwnd(), IDC_ADVANCED_TRAY_CLICK_MOUSE_MODE), BST_UNCHECKED);
  // The key is a secret: typed and shown masked.
  EXPECT_EQ(Text(IDC_ADVANCED_OCR_KEY), L"my-key");
  // ES_PASSWORD changes only what is drawn; reading the control's text, as in the line above,
  // still returns the key itself.
  EXPECT_TRUE(::GetWindowLongW(Item(IDC_ADVANCED_OCR_KEY), GWL_STYLE) & ES_PASSWORD);
  EXPECT_EQ(Text(IDC_ADVANCED_OCR_KEY_LINK),
            L"<A HREF=\"\">Register here for free OCR API key</A>");
}

// Goes from the default browser to another and back. Choosing the system's default by hand stores
// the same empty id as never having chosen, while "Internet Explorer" stores its key name,
// IEXPLORE.EXE.
TEST_F(PageAdvancedTest, TheSystemsDefaultBrowserIsStoredAsEmpty) {
  Options& options = GetOptions();
  OpenAdvanced();
  // Nothing chosen yet: the system's default browser is shown.
  EXPECT_EQ(ComboText(IDC_ADVANCED_BROWSER), L"Opera Browser");
  // Every apply with a browser shown sends code 11.
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedBrowser});
  EXPECT_EQ(options.default_browser_id, L"");
  ASSERT_TRUE(ChooseText(IDC_ADVANCED_BROWSER, L"Internet Explorer"));
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedBrowser});
  EXPECT_EQ(options.default_browser_id, L"IEXPLORE.EXE");
  ASSERT_TRUE(ChooseText(IDC_ADVANCED_BROWSER, L"Opera Browser"));
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedBrowser});
  EXPECT_EQ(options.default_browser_id, L"");
}

// The first Apply stores 2 and sends both codes. The second finds the shown value equal to the
// stored one, so only the browser code is left.
TEST_F(PageAdvancedTest, TheIndicatorSendsCodeTwelveOnlyWhenItChanges) {
  OpenAdvanced();
  ASSERT_TRUE(ChooseText(IDC_ADVANCED_LAYOUT_INDICATOR, L"Language name"));
  EXPECT_EQ(Apply(), (std::vector<int>{kOptionsChangedBrowser, kOptionsChangedLayoutIndicator}));
  EXPECT_EQ(GetOptions().layout_indicator, 2);
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedBrowser});
}

// Three applies: one with nothing changed, one after the change to "cn", and one more. Only the
// second adds to the count, because by the third the stored domain is already "cn".
TEST_F(PageAdvancedTest, ADomainChangeFetchesItsTokenOnce) {
  TestAdvancedPage& page = OpenAdvanced();
  Apply();
  EXPECT_EQ(page.tokenRefreshes, 0);
  ASSERT_TRUE(ChooseText(IDC_ADVANCED_DOMAIN, L"cn"));
  Apply();
  EXPECT_EQ(GetOptions().preferred_domain, L"cn");
  EXPECT_EQ(page.tokenRefreshes, 1);
  Apply();
  EXPECT_EQ(page.tokenRefreshes, 1);
}

// The page falls back to "com" for a domain it has no item for. The stored "co.uk" then differs
// from what is shown, so Apply counts as a domain change and refreshes the token, though the user
// chose nothing.
TEST_F(PageAdvancedTest, AnUnofferedDomainShowsComAndStoresIt) {
  GetOptions().preferred_domain = L"co.uk";
  TestAdvancedPage& page = OpenAdvanced();
  EXPECT_EQ(ComboText(IDC_ADVANCED_DOMAIN), L"com");
  Apply();
  EXPECT_EQ(GetOptions().preferred_domain, L"com");
  EXPECT_EQ(page.tokenRefreshes, 1);
}

TEST_F(PageAdvancedTest, SwitchesCopyActionAndKeyAreWrittenOnApply) {
  OpenAdvanced();
  Click(IDC_ADVANCED_GUI_TRANSLATION);
  Click(IDC_ADVANCED_MOUSE_MODE_ON_CTRL);
  ASSERT_TRUE(ChooseText(IDC_ADVANCED_COPY_ACTION, L"Ctrl + Insert"));
  // The spaces at both ends are there to show that the key is stored as typed, without trimming.
  SetText(IDC_ADVANCED_OCR_KEY, L" typed key ");
  Options& options = GetOptions();
  EXPECT_FALSE(options.enable_gui_translation);  // not before Apply
  Apply();
  EXPECT_TRUE(options.enable_gui_translation);
  EXPECT_TRUE(options.enable_mouse_mode_on_ctrl);
  // This box was not clicked, so Apply has to leave its setting as it was.
  EXPECT_TRUE(options.enable_slower_listening);
  EXPECT_EQ(options.copy_action, 1);
  EXPECT_EQ(options.ocr_api_key, L" typed key ");
}

// The server holds back its answer until the test sets an event. If Apply waited for the token, it
// would come back only after the handler's 20-second limit, with answered already true, and the
// check after Apply would fail.
TEST_F(PageAdvancedTest, TheTokenOfANewDomainIsFetchedWithoutHoldingTheDialog) {
  testing_support::LoopbackServer server;
  ASSERT_TRUE(server.Start());
  // A manual-reset event stays set, so a repeated request after the release is answered without
  // waiting.
  HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Atomic because the handler runs on a thread other than the test's.
  std::atomic<bool> answered{false};
  // The path follows from the site base set below: it ends in "/site." and the chosen domain "cn"
  // completes it.
  server.Route("/site.cn/translate_a/element.js", [&](const testing_support::RecordedRequest&) {
    ::WaitForSingleObject(release, 20000);
    answered = true;
    return testing_support::Response::Text(200, "var _ctkk='445678.1618'; x");
  });
  TokenPageSettings& pages = GetTokenPageSettings();
  // These settings are shared by the whole program, so a copy is kept and put back at the end. The
  // token caches are reset after both changes, so that no token fetched from one site is used for
  // the other.
  const TokenPageSettings saved = pages;
  pages.googleSiteBase = server.WideHost() + L"/site.";
  ResetTokenCaches();

  TestAdvancedPage& page = OpenAdvanced();
  page.realTokenRefresh = true;
  ASSERT_TRUE(ChooseText(IDC_ADVANCED_DOMAIN, L"cn"));
  Apply();
  // Apply is back while the token page has not answered yet.
  EXPECT_FALSE(answered);
  // Shows that the fetch really started, so that the unanswered state above is not just a request
  // that was never sent.
  EXPECT_TRUE(server.WaitForRequests(1, 20000));
  EXPECT_TRUE(::IsWindowEnabled(Dialog()));
  ::SetEvent(release);
  // The fetched token is the one in use (asked for once the page's fetch
  // could have finished; a fetch still under way only repeats it).
  EXPECT_TRUE(testing_support::PumpUntil([] { return GetGoogleToken(false) == L"445678.1618"; }));
  // The server is stopped before the event is closed, because its handler waits on that event and
  // refers to locals of this test.
  server.Stop();
  ::CloseHandle(release);
  pages = saved;
  ResetTokenCaches();
}

}  // namespace
