/*
 * Checks the About window's texts as plain functions, then the live dialog with a loopback server
 * in place of the update server. The fixture points the process-wide server setting at the
 * loopback host and puts it back afterwards. A window test sets its route before Open, because
 * showing the dialog starts the version check. The answer arrives later, so the tests pump
 * messages until the line shows it.
 */
#include "app/windows/about/about_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program_version.h"
#include "app/update/update_server.h"
#include "app/windows/about/about_texts.h"
#include "foundation/locale/language_pack.h"
#include "foundation/system/shell.h"
#include "platform/gui/module.h"
#include "platform/gui/window.h"
#include "platform/gui/window_util.h"
#include "tests/support/loopback_server.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"
#include "tests/support/contact_sheet.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::Response;

constexpr wchar_t kUnavailable[] = L"Update server is not available";

// The two long answers mark the length limit: 16 characters are still taken as a version, 17 are
// not, and neither is an empty answer.
TEST(AboutTextsTest, TheVersionLineFollowsTheServersAnswer) {
  const std::wstring current = L"1.0.0";
  struct Case {
    const wchar_t* answer;
    std::wstring line;
  } cases[] = {
      {L"1.0.0", L"Verbalynx is up to date"},
      {L"2.0.0", L"<a>New version (2.0.0) is available</a>"},
      // Anything else counts as new, older versions too.
      {L"0.9.0", L"<a>New version (0.9.0) is available</a>"},
      {L"1234567890.23456", L"<a>New version (1234567890.23456) is available</a>"},
      {L"1234567890.234567", kUnavailable},
      {L"", kUnavailable},
  };
  for (const Case& c : cases)
    EXPECT_EQ(windows::FormatVersionLine(c.answer, current), c.line) << c.answer;
}

TEST(AboutTextsTest, CreditsListEachPacksTranslatorsUnderItsName) {
  testing_support::TempFolder locales;
  auto pack = [&](const wchar_t* folder, const std::string& json) {
    ASSERT_TRUE(::CreateDirectoryW(locales.Child(folder).c_str(), nullptr));
    ASSERT_TRUE(testing_support::WriteFileBytes(locales.Child(folder) + L"\\lang.json", json));
  };
  // This pack has a native name, which is preferred as the heading, and a trailing comma after its
  // authors. The next one has no native name and falls back to LanguageName.
  pack(L"German", R"({"LanguageName": "German", "LanguageNativeName": "Deutsch",
                      "Author": "Anna Schmidt, Bob Jones,"})");
  pack(L"French", R"({"LanguageName": "French", "Author": "Claire"})");
  pack(L"Broken", "not json");
  ASSERT_TRUE(testing_support::WriteFileBytes(locales.Child(L"stray.txt"), "x"));

  const std::wstring credits = windows::BuildCreditsText(locales.path());
  EXPECT_EQ(credits.rfind(L"TRANSLATIONS\n\n", 0), 0u) << credits;
  // Listing order is the file system's, so each pack is looked for on its own.
  EXPECT_NE(credits.find(L"\n\nDeutsch\nAnna Schmidt\n Bob Jones"), std::wstring::npos);
  EXPECT_NE(credits.find(L"\n\nFrench\nClaire"), std::wstring::npos);
  EXPECT_EQ(credits.find(L"Broken"), std::wstring::npos);
  const size_t libraries = credits.find(L"\n\n\n\n\n\n\nTHIRD-PARTY SOFTWARE COMPONENTS\n\n");
  ASSERT_NE(libraries, std::wstring::npos);
  for (const wchar_t* name : {L"\nzlib\n", L"\nlibcurl\n", L"\nFLAC\n", L"\nSecure Channel\n"})
    EXPECT_NE(credits.find(name, libraries), std::wstring::npos) << name;
  // Nothing is credited that the program does not ship.
  for (const wchar_t* name : {L"BASS", L"wolfSSL"})
    EXPECT_EQ(credits.find(name), std::wstring::npos) << name;

  // Without the folder only the libraries are named.
  EXPECT_EQ(windows::BuildCreditsText(locales.Child(L"absent"))
                .rfind(L"\n\n\n\n\n\n\nTHIRD-PARTY SOFTWARE COMPONENTS", 0),
            0u);
}

// Puts what either way of opening would launch into one list, so a test can count the openings and
// compare the address whichever way the window takes.
class RecordingLauncher : public UrlLauncher {
 public:
  bool OpenWithProgram(const std::wstring& program, const std::wstring& parameters) override {
    opened.push_back(parameters);
    return true;
  }
  bool OpenWithSystem(const std::wstring& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::wstring> opened;
};

// Answers the network question from a field, so the tests do not depend on the machine's own
// connection.
class TestAboutWindow : public windows::AboutWindow {
 public:
  bool network = true;

 protected:
  bool IsNetworkAvailable() override { return network; }
};

// A message-only window, which gives the dialog an owner without anything appearing on the screen.
class OwnerStandIn : public wingui::Window {
 public:
  ~OwnerStandIn() override { Destroy(); }
  HWND Create() {
    wingui::WindowClassInfo info;
    info.name = L"VerbalynxTest_AboutOwner";
    wingui::RegisterWindowClass(info);
    wingui::CreateArgs args;
    args.className = info.name;
    args.parent = HWND_MESSAGE;
    return Window::Create(args);
  }
};

class AboutWindowTest : public ::testing::Test {
 protected:
  // The old address is saved before the first assertion, because TearDown runs even when SetUp
  // fails and would otherwise restore an empty one.
  void SetUp() override {
    savedServer_ = GetUpdateServerSettings().server;
    ASSERT_TRUE(server_.Start());
    GetUpdateServerSettings().server = server_.WideHost();
    ASSERT_NE(app_.Create(), nullptr);
  }
  // The window closes first, since closing waits for a running check; the address and the language
  // texts are shared by the whole process and are reset only after that.
  void TearDown() override {
    about_.Close();
    GetUpdateServerSettings().server = savedServer_;
    GetLanguagePack().Clear();
  }

  void Open() {
    ASSERT_TRUE(about_.Show(app_.hwnd()));
    ASSERT_TRUE(about_.IsWindow());
  }
  HWND Line() const { return ::GetDlgItem(about_.hwnd(), IDC_ABOUT_VERSION_LINE); }
  std::wstring LineText() const { return wingui::GetText(Line()); }
  // The control has an item 0 only when its text holds a link, so LM_GETITEM fails on plain text.
  bool LineIsLink() const {
    LITEM item{};
    item.mask = LIF_ITEMINDEX | LIF_STATE;
    item.stateMask = LIS_ENABLED;
    item.iLink = 0;
    return ::SendMessageW(Line(), LM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)) != FALSE;
  }
  bool WaitForLine(const std::wstring& part) {
    return testing_support::PumpUntil([&] { return LineText().find(part) != std::wstring::npos; });
  }

  LoopbackServer server_;
  std::wstring savedServer_;
  OwnerStandIn app_;
  TestAboutWindow about_;
};

TEST_F(AboutWindowTest, ANewerVersionOnTheServerBecomesALinkToTheDownload) {
  server_.Route("/version", Response::Text(200, "9.9.9"));
  RecordingLauncher launcher;
  about_.SetUrlLauncher(&launcher);
  Open();
  EXPECT_EQ(wingui::GetText(about_.hwnd()), L"About");
  ASSERT_TRUE(WaitForLine(L"New version (9.9.9) is available")) << LineText();
  EXPECT_TRUE(LineIsLink()) << LineText();
  EXPECT_EQ(about_.version_text(), L"9.9.9");
  ASSERT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(server_.LastRequest().method, "GET");
  EXPECT_EQ(server_.LastRequest().path, "/version");

  // Plays the notification that the link control sends its parent on a click. NM_CLICK is
  // negative, hence the cast to the unsigned code field.
  NMHDR click{Line(), IDC_ABOUT_VERSION_LINE, static_cast<UINT>(NM_CLICK)};
  ::SendMessageW(about_.hwnd(), WM_NOTIFY, IDC_ABOUT_VERSION_LINE,
                 reinterpret_cast<LPARAM>(&click));
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], server_.WideHost() + L"/download");
}

TEST_F(AboutWindowTest, TheSameVersionIsUpToDateAndTheLanguageCanChangeAfterwards) {
  server_.Route("/version", Response::Text(200, "1.0.0"));
  // The expected line depends on the program's own version, so a version change fails here with a
  // clear cause and not as a timeout below.
  ASSERT_STREQ(app::kProgramVersion, L"1.0.0");
  Open();
  ASSERT_TRUE(WaitForLine(L"Verbalynx is up to date")) << LineText();
  EXPECT_FALSE(LineIsLink());

  // Parsing a pack has to reach the open dialog at once, without pumping. The line must be rebuilt
  // for the answer already received: %s takes the program name, and the text for 183 must not
  // appear.
  ASSERT_TRUE(
      GetLanguagePack().Parse(LR"({"Strings": [[178, "Info"],
      [183, "Suche..."], [182, "%s ist aktuell"]]})"));
  EXPECT_EQ(wingui::GetText(about_.hwnd()), L"Info");
  EXPECT_EQ(LineText(), L"Verbalynx ist aktuell");
}

TEST_F(AboutWindowTest, WithoutANetworkTheServerIsNotAsked) {
  server_.Route("/version", Response::Text(200, "9.9.9"));
  about_.network = false;
  Open();
  ASSERT_TRUE(WaitForLine(kUnavailable)) << LineText();
  EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(AboutWindowTest, AFailedAnswerSaysTheServerIsNotAvailable) {
  server_.Route("/version", Response::Text(500, ""));
  Open();
  ASSERT_TRUE(WaitForLine(kUnavailable)) << LineText();
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(AboutWindowTest, ClosingDuringTheCheckWaitsForIt) {
  Response slow = Response::Text(200, "9.9.9");
  slow.delayMs = 1500;
  server_.Route("/version", slow);
  Open();
  ASSERT_TRUE(server_.WaitForRequests(1, 10000));
  // The request has arrived but its answer is held back for 1500 ms, so the check is still running
  // when Close is called.
  EXPECT_EQ(about_.version_text(), L"");
  about_.Close();
  // The check finished, its line set into the dialog still there, before
  // the dialog went.
  EXPECT_FALSE(about_.IsWindow());
  EXPECT_EQ(about_.version_text(), L"9.9.9");
}

TEST_F(AboutWindowTest, TheCreditsScrollAndFollowTheWheel) {
  server_.Route("/version", Response::Text(200, "1.0.0"));
  Open();
  const auto& credits = about_.credits();
  ASSERT_TRUE(credits.attached());
  EXPECT_GT(credits.textHeight(), 0);
  const int before = credits.offset();
  // The credits move up by themselves, which shows as a falling offset.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return credits.offset() < before; }));

  // SendMessageW calls the window procedure directly and nothing is pumped in between, so the
  // credits' own movement does not add to the one line that a notch down scrolls.
  const int start = credits.offset();
  ::SendMessageW(about_.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(credits.offset(), start - credits.lineHeight());
  ASSERT_TRUE(WaitForLine(L"up to date"));
}

// A picture for the contact sheet, with the German pack's texts.
TEST_F(AboutWindowTest, ContactSheetInGerman) {
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  server_.Route("/version", Response::Text(200, "9.9.9"));
  Open();
  ASSERT_TRUE(WaitForLine(L"9.9.9")) << LineText();
  // The credits come in from below; the wheel brings their first lines up.
  const auto& credits = about_.credits();
  // Each notch lowers the offset by one line; the limit of 100 keeps credits that do not move from
  // hanging the test.
  for (int i = 0; i < 100 && credits.offset() > credits.lineHeight(); ++i) {
    ::SendMessageW(about_.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  }
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(about_.hwnd(), L"about-de"));
}

}  // namespace
