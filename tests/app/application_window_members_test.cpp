// The windows and relays of the real application window: the keyboard and
// screen-capture windows it owns, the requests of a rich edit, the notice of
// a failed text recognition and a change of the services.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/application_window.h"
#include "app/tasks/translation_tasks.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "services/history/history.h"
#include "services/providers/ocr_space_provider.h"
#include "services/script/services_factory.h"
#include "tests/support/message_pump.h"
#include "tests/support/rich_edit_host.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::PumpUntil;

// Only widens access to what the tests look at; every hook is the real one.
class ApplicationWindow : public windows::ApplicationWindow {
 public:
  using windows::ApplicationWindow::GetEditRequestText;
  using windows::ApplicationWindow::IsOwnedWindowOpen;
};

// The data folder, the services folder, the options and the history are shared by the whole
// process, so SetUp gives them test values before the window is created and TearDown resets them.
// A test body starts with the services already loaded.
class ApplicationWindowMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataDirForTesting(data_.path());
    GetServicesFactory().SetServicesFolderForTesting(testing_support::SourceFolder() +
                                                     L"\\tests\\app\\fixtures\\Services");
    GetOptions().SetDefaults();
    GetHistory().Clear(false);
    ASSERT_TRUE(windows::ApplicationWindow::RegisterWindowClass());
    ASSERT_TRUE(window_.Create());
    // The services load while messages are pumped, so creation alone is not enough. A failure here
    // skips the test body, but TearDown still runs.
    ASSERT_TRUE(PumpUntil([&] { return window_.services_loaded(); }));
  }
  void TearDown() override {
    if (window_.IsWindow()) {
      ::SendMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandExit, 0);
      // The quit message of the exit is taken from the queue here, so the next test does not meet
      // it.
      WPARAM code = 0;
      testing_support::PumpUntilQuit(code);
    }
    GetServicesFactory().SetServicesFolderForTesting(L"");
    SetDataDirForTesting(L"");
    GetOptions().SetDefaults();
    GetHistory().Clear(false);
  }
  void Command(UINT id) {
    ::SendMessageW(window_.hwnd(), WM_COMMAND, id, 0);
    testing_support::PumpPending();
  }

  // Declared before the window, so it is destroyed after it.
  testing_support::TempFolder data_;
  ApplicationWindow window_;
};

TEST_F(ApplicationWindowMembersTest, TheTrayOpensTheKeyboardAndTheScreenCapture) {
  Command(windows::kCommandKeyboard);
  EXPECT_TRUE(window_.IsOwnedWindowOpen(windows::OwnedWindow::kKeyboard));
  Command(windows::kCommandTextRecognition);
  EXPECT_TRUE(window_.IsOwnedWindowOpen(windows::OwnedWindow::kScreenCapture));

  // The exit closes both and keeps their state.
  ::SendMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandExit, 0);
  WPARAM code = 1;
  ASSERT_TRUE(testing_support::PumpUntilQuit(code));
  EXPECT_FALSE(window_.IsOwnedWindowOpen(windows::OwnedWindow::kKeyboard));
  EXPECT_FALSE(window_.IsOwnedWindowOpen(windows::OwnedWindow::kScreenCapture));
  EXPECT_EQ(GetOptions().keyboard_window_placement.length, sizeof(WINDOWPLACEMENT));
}

TEST_F(ApplicationWindowMembersTest, AnEditRequestTakesTheSelectionElseTheWholeTextTrimmed) {
  auto host = std::make_unique<testing_support::RichEditHost>();
  ASSERT_TRUE(host->ok());
  controls::RichEditCtrl& edit = host->edit();
  edit.SetText(L"  one two three  ", kLanguageEnglish);
  std::wstring text;
  LanguageId language = 0;
  // The request carries the bare address of the edit, which stays a number after the edit is
  // destroyed.
  const WPARAM address = reinterpret_cast<WPARAM>(&edit);
  ASSERT_TRUE(window_.GetEditRequestText(address, text, language));
  EXPECT_EQ(text, L"one two three");
  EXPECT_EQ(language, kLanguageEnglish);
  // Characters 6 to 10 of the untrimmed text are "two " with its trailing space, which the
  // trimming removes.
  edit.SetSelection(6, 10);
  ASSERT_TRUE(window_.GetEditRequestText(address, text, language));
  EXPECT_EQ(text, L"two");

  // A request that arrives after its edit has gone is dropped.
  host.reset();
  EXPECT_FALSE(window_.GetEditRequestText(address, text, language));
  ::PostMessageW(window_.hwnd(), WM_EDIT_LISTEN, address, 0);
  ::PostMessageW(window_.hwnd(), WM_EDIT_TRANSLATE, address, 0);
  testing_support::PumpPending();
  EXPECT_EQ(::SendMessageW(window_.hwnd(), WM_QUERY_IDLE, 0, 0), 1);
}

// Finds the notice of this thread, keeps its text and closes it.
struct NoticeReader {
  // The timer and enumeration callbacks are static and get no reader passed, so they find it here;
  // it is set before the timer starts.
  static NoticeReader* active;
  std::wstring caption;
  std::wstring text;
  // Runs from the message loop of the open notice, while the test waits in its SendMessageW call.
  // A tick that finds no notice changes nothing and the next one tries again.
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), &NoticeReader::Match, 0);
  }
  static BOOL CALLBACK Match(HWND window, LPARAM) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    // #32770 is the window class of system dialogs; TRUE goes on to the next window of the thread.
    if (std::wstring(name) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
    wchar_t buffer[1024] = {};
    ::GetWindowTextW(window, buffer, 1024);
    active->caption = buffer;
    HWND edit = ::FindWindowExW(window, nullptr, L"RichEdit50W", nullptr);
    if (edit) {
      ::GetWindowTextW(edit, buffer, 1024);
      active->text = buffer;
    }
    ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    // Ends the enumeration after the first match. The OK was posted, so the notice closes only
    // after this callback has returned.
    return FALSE;
  }
};
NoticeReader* NoticeReader::active = nullptr;

TEST_F(ApplicationWindowMembersTest, AFailedRecognitionShowsItsErrorInANotice) {
  // The provider after a failure holds its error as the result text.
  common::OcrSpaceProvider provider;
  // The provider lives on this stack, so it is taken out again before the test returns.
  common::SetOcrProvider(&provider);
  provider.resultText() = L"E101: Timed out";
  NoticeReader reader;
  NoticeReader::active = &reader;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, &NoticeReader::OnTimer);
  ::SendMessageW(window_.hwnd(), WM_OCR_FAILED, 0, 0);
  ::KillTimer(nullptr, timer);
  common::SetOcrProvider(nullptr);
  EXPECT_EQ(reader.caption, L"Verbalynx");
  // Searching backwards from position 0 can match only at the start, so the notice must begin with
  // the error.
  EXPECT_EQ(reader.text.rfind(L"E101: Timed out", 0), 0u) << reader.text;
  EXPECT_NE(reader.text.find(L"Check API status page"), std::wstring::npos);
}

TEST_F(ApplicationWindowMembersTest, AChangeOfTheServicesRefillsTheOpenPopupsBar) {
  windows::tasks::TaskShowPopupWindow task(window_.hwnd(), windows::tasks::kTextFromRecord,
                                           windows::tasks::kPopupHotKey);
  // The test plays the worker's part: it sends the two states in order, and each call returns
  // before its notification on the stack goes away.
  for (int32_t state : {TASK_BEGIN, TASK_SHOW_WINDOW}) {
    TaskNotification notification{WM_TASK_POPUP_SINGLE, &task, state, nullptr};
    ::SendMessageW(window_.hwnd(), WM_TASK_POPUP_SINGLE, reinterpret_cast<WPARAM>(&notification),
                   0);
  }
  ASSERT_TRUE(window_.popup().IsWindow());
  EXPECT_EQ(window_.popup().servicesBar().GetButtonCount(), 1);

  // Service 1 is the one button counted above, so the bar must be empty once the window has heard
  // of the change.
  GetOptions().DisableService(1, kTranslationServices);
  ::SendMessageW(window_.hwnd(), WM_OPTIONS_CHANGED, 7, 0);
  EXPECT_EQ(window_.popup().servicesBar().GetButtonCount(), 0);
}

}  // namespace
