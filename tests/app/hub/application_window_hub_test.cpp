// The application window as the hub: the commands and requests it obeys,
// the changes of settings it applies, the tray icon's notices, the global
// hot keys and the tasks they start, mouse selections and the enabled state
// that the window in front gives in the "Enabled for these programs:" mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "app/application_window.h"
#include "app/program_version.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/system/process_info.h"
#include "foundation/window_messages.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/net/proxy.h"
#include "services/script/services_factory.h"
#include "tests/app/hub/fake_shell.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::PumpPending;
using testing_support::PumpUntil;
using testing_support::TempFolder;
using windows::OwnedWindow;

constexpr wchar_t kTestWindowClass[] = L"VerbalynxTestForeground";
constexpr wchar_t kListedWindowClass[] = L"VerbalynxTestListed";

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

// A visible top-level window of a class of the test's own.
HWND CreateTestWindow(const wchar_t* className, int x = 600, int y = 400) {
  // The class stays registered after the first window. Registering it again fails without harm and
  // the existing class is used.
  WNDCLASSW wc{};
  wc.lpfnWndProc = PlainProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  ::RegisterClassW(&wc);
  HWND window = ::CreateWindowExW(0, className, L"", WS_POPUP | WS_VISIBLE, x, y, 200, 150, nullptr,
                                  nullptr, ::GetModuleHandleW(nullptr), nullptr);
  PumpPending();
  return window;
}

// Windows may refuse to change the foreground window, so the result is checked by the tests that
// depend on it.
bool BringToFront(HWND window) {
  ::SetForegroundWindow(window);
  ::SetActiveWindow(window);
  ::SetFocus(window);
  PumpPending();
  return ::GetForegroundWindow() == window;
}

// Keeps what a result window would be told.
class RecordingHandler : public windows::TaskWindowHandler {
 public:
  void OnTaskShowWindow(HWND owner) override { shown = true; }
  void OnTaskRequest(const TaskNotification& notification) override {
    // The data of a request is the task's TranslationRecord; the text is copied so that the test
    // can look at it after the report has been answered.
    requests.push_back(static_cast<const TranslationRecord*>(notification.data)->text);
  }
  void OnTaskResult(const TaskNotification&) override {}
  bool shown = false;
  std::vector<std::wstring> requests;
};

// The application window with the hooks of the windows that are not built
// yet recording what they are asked.
class HubWindow : public windows::ApplicationWindow {
 public:
  HubWindow() {
    // A message-only window gives the task reports a valid target without showing anything on the
    // desktop.
    resultWindow_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      nullptr, nullptr);
  }
  ~HubWindow() override { ::DestroyWindow(resultWindow_); }

  // Keeps each request in order, while open holds the current state: showing the same window twice
  // adds two entries here and one there.
  std::vector<OwnedWindow> shown;
  std::vector<OwnedWindow> closed;
  std::vector<OwnedWindow> open;
  std::vector<WPARAM> refreshes;
  std::vector<WPARAM> pages;
  std::vector<bool> serviceBars;
  int mainShown = 0;
  std::vector<WPARAM> renderedHistory;
  RecordingHandler mainHandler;
  std::wstring editText;

  bool IsOpen(OwnedWindow which) const {
    return std::find(open.begin(), open.end(), which) != open.end();
  }

 protected:
  void ShowMainWindow(bool) override { ++mainShown; }
  void ShowOwnedWindow(OwnedWindow which) override {
    shown.push_back(which);
    if (!IsOpen(which)) open.push_back(which);
  }
  bool IsOwnedWindowOpen(OwnedWindow which) const override { return IsOpen(which); }
  void CloseOwnedWindow(OwnedWindow which) override {
    closed.push_back(which);
    open.erase(std::remove(open.begin(), open.end(), which), open.end());
  }
  void SelectOptionsPage(WPARAM page) override { pages.push_back(page); }
  void RenderHistoryItem(WPARAM entry) override { renderedHistory.push_back(entry); }
  void RefreshWindowsForOptions(WPARAM code) override { refreshes.push_back(code); }
  void EnableServiceBars(bool enabled) override { serviceBars.push_back(enabled); }
  // Succeeds even for an empty text, so the decision to drop an empty request is left to the
  // application window.
  bool GetEditRequestText(WPARAM, std::wstring& text, LanguageId& language) override {
    text = editText;
    language = 17;
    return true;
  }
  windows::TaskWindowHandler* MainWindowTaskHandler() override { return &mainHandler; }
  HWND TaskWindow(UINT msg) const override {
    // Popup reports keep their real target, so the popup itself can be tested; the other reports
    // go to the message-only window.
    if (msg == WM_TASK_POPUP_SINGLE || msg == WM_TASK_POPUP_MULTI)
      return ApplicationWindow::TaskWindow(msg);
    return resultWindow_;
  }

 private:
  HWND resultWindow_ = nullptr;
};

class ApplicationWindowHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders are redirected before the window is created in Start, so the data of a test goes
    // to a temporary folder and the services come from the fixtures.
    SetDataDirForTesting(data_.path());
    GetServicesFactory().SetServicesFolderForTesting(testing_support::SourceFolder() +
                                                     L"\\tests\\app\\fixtures\\Services");
    GetOptions().SetDefaults();
    GetHistory().Clear(false);
  }
  void TearDown() override {
    // A test may have ended the window already. Otherwise it leaves by its own exit command, and
    // pumping up to the quit message keeps that message from ending the loop of the next test.
    if (window_.IsWindow()) {
      ::PostMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandExit, 0);
      WPARAM exitCode = 1;
      testing_support::PumpUntilQuit(exitCode);
    }
    for (HWND window : windows_) ::DestroyWindow(window);
    // Reset only after the window is gone, so that anything it does while closing still sees the
    // folders of the test.
    GetServicesFactory().SetServicesFolderForTesting(L"");
    SetDataDirForTesting(L"");
    GetOptions().SetDefaults();
    GetHistory().Clear(false);
  }

  void Start() {
    ASSERT_TRUE(windows::ApplicationWindow::RegisterWindowClass());
    ASSERT_TRUE(window_.Create());
    // Tests begin once the services are loaded, because the tray icon comes with them and tasks
    // need them.
    ASSERT_TRUE(PumpUntil([&] { return window_.services_loaded(); }));
    // Only the keys a test sets, so that nothing else of the desktop is taken.
    for (HotKey& key : GetOptions().hot_keys) key.SetValue(0);
    Changed(kOptionsChangedHotKeys);
    // The first run has shown the main window already.
    window_.mainShown = 0;
  }
  HWND hwnd() const { return window_.hwnd(); }
  // The window belongs to this thread, so a sent message is handled before the call returns. Only
  // posted messages and work of the worker need pumping afterwards.
  LRESULT Send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) {
    return ::SendMessageW(hwnd(), msg, wparam, lparam);
  }
  void Command(UINT id) { Send(WM_COMMAND, id); }
  void Changed(WPARAM code) { Send(WM_OPTIONS_CHANGED, code); }
  // The mouse message travels in the lParam, as in a notification from the shell.
  void Tray(UINT mouseMessage) { Send(WM_TRAY_NOTIFY, 0, mouseMessage); }
  // Modifiers go in the low word and the key in the high word, as Windows packs them. The id is
  // passed as 0, so the window has to recognize the hot key by this pair.
  void HotKeyPressed(UINT modifiers, UINT key) { Send(WM_HOTKEY, 0, MAKELPARAM(modifiers, key)); }
  HWND TestWindow(const wchar_t* className, int x = 600, int y = 400) {
    HWND window = CreateTestWindow(className, x, y);
    windows_.push_back(window);
    return window;
  }
  // The icon of the last record that reached the shell.
  HICON ShownIcon() const { return shell_.Last() ? shell_.Last()->data.hIcon : nullptr; }
  // Icons are compared by handle, which relies on LoadTrayIcon giving the same handle each time
  // for the same state.
  static HICON Icon(windows::TrayIconState state) { return windows::LoadTrayIcon(state); }

  app_tests::FakeShell shell_;
  TempFolder data_;
  HubWindow window_;
  std::vector<HWND> windows_;
};

TEST_F(ApplicationWindowHubTest, TrayIconComesWithTheServicesAndBackAfterTheTaskbarRestarts) {
  Start();
  ASSERT_FALSE(shell_.calls.empty());
  const app_tests::ShellCall& add = shell_.calls.front();
  EXPECT_EQ(add.message, static_cast<DWORD>(NIM_ADD));
  EXPECT_EQ(add.data.hWnd, hwnd());
  EXPECT_EQ(std::wstring(add.data.szTip), std::wstring(L"Verbalynx ") + app::kProgramVersion);
  EXPECT_EQ(add.data.hIcon, Icon(windows::kTrayIconNormal));
  EXPECT_TRUE(window_.tray_icon().IsAdded());

  // Mouse mode on: raw input for this window and the mouse-mode icon.
  ASSERT_FALSE(GetOptions().mouse_mode_on);
  Command(windows::kCommandToggleMouseMode);
  EXPECT_TRUE(GetOptions().mouse_mode_on);
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconMouseMode));

  // Explorer restarts: the icon is added again and shows the state it had.
  shell_.calls.clear();
  // Registering the same name gives the same message number in every process; this is the message
  // that Explorer broadcasts when its taskbar is created.
  Send(::RegisterWindowMessageW(L"TaskbarCreated"));
  // One record adds the icon and at least one more must follow; the last of them decides which
  // icon is seen.
  ASSERT_GE(shell_.calls.size(), 2u);
  EXPECT_TRUE(std::any_of(shell_.calls.begin(), shell_.calls.end(),
                          [](const app_tests::ShellCall& c) { return c.message == NIM_ADD; }));
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconMouseMode));
  EXPECT_TRUE(GetOptions().mouse_mode_on);

  Command(windows::kCommandToggleMouseMode);
  EXPECT_FALSE(GetOptions().mouse_mode_on);
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconNormal));

  Command(windows::kCommandExit);
  ASSERT_TRUE(shell_.Last());
  EXPECT_EQ(shell_.Last()->message, static_cast<DWORD>(NIM_DELETE)) << "gone with the window";
  WPARAM exitCode = 1;
  ASSERT_TRUE(testing_support::PumpUntilQuit(exitCode));
}

TEST_F(ApplicationWindowHubTest, CommandsShowWindowsAndSwitchSettings) {
  Start();
  Command(windows::kCommandAbout);
  Command(windows::kCommandOptions);
  Command(windows::kCommandHistory);
  Command(windows::kCommandKeyboard);
  Command(windows::kCommandDictionary);
  Command(windows::kCommandTextRecognition);
  EXPECT_EQ(window_.shown,
            (std::vector<OwnedWindow>{OwnedWindow::kAbout, OwnedWindow::kOptions,
                                      OwnedWindow::kHistory, OwnedWindow::kKeyboard,
                                      OwnedWindow::kDictionary, OwnedWindow::kScreenCapture}));
  Command(windows::kCommandShowMainWindow);
  EXPECT_EQ(window_.mainShown, 1);

  for (UINT command : {windows::kCommandMouseModeRead, windows::kCommandMouseModeTranslation,
                       windows::kCommandMouseModeIcons}) {
    Command(command);
    // The mode is the distance of the command from kCommandMouseModeIcons, so that command itself
    // gives mode 0. The command ids must therefore keep their order.
    EXPECT_EQ(GetOptions().mouse_mode, static_cast<int>(command - windows::kCommandMouseModeIcons));
  }

  // The icon bar beside the pointer, owned by this window; the exit takes it.
  Send(WM_SHOW_ICONS);
  ASSERT_TRUE(window_.icon_bar().IsWindow());
  HWND bar = window_.icon_bar().hwnd();
  EXPECT_TRUE(::IsWindowVisible(bar));

  // Options on a page, from a window and from a click on the tray balloon.
  window_.shown.clear();
  Send(WM_SHOW_OPTIONS, 5);
  Send(WM_SHOW_OPTIONS, 0);
  Tray(NIN_BALLOONUSERCLICK);
  EXPECT_EQ(window_.shown, std::vector<OwnedWindow>(3, OwnedWindow::kOptions));
  // Three requests give only two pages: 5 selects that page, 0 opens the options without selecting
  // one, and the balloon leads to the updates page.
  EXPECT_EQ(window_.pages, (std::vector<WPARAM>{5, windows::kUpdatesPage}));

  // The hot-key switch twice: off, then on again from the settings.
  GetOptions().hot_keys[kHotKeyHistory].SetValue(0x0378);
  Changed(kOptionsChangedHotKeys);
  // The id is the value of the setting: 0x0378 has Alt (1) and Control (2) in its high byte and
  // VK_F9 (0x78) in its low byte.
  ASSERT_EQ(window_.hot_keys().ids(), (std::vector<uint16_t>{0x0378}));
  Command(windows::kCommandToggleHotKeys);
  // Switching off releases the keys but keeps their values in the options, which is what lets the
  // second command register them again.
  EXPECT_FALSE(GetOptions().enable_hot_keys);
  EXPECT_TRUE(window_.hot_keys().ids().empty());
  Command(windows::kCommandToggleHotKeys);
  EXPECT_TRUE(GetOptions().enable_hot_keys);
  EXPECT_EQ(window_.hot_keys().ids(), (std::vector<uint16_t>{0x0378}));

  Command(windows::kCommandExit);
  EXPECT_FALSE(::IsWindow(bar));
  WPARAM exitCode = 1;
  ASSERT_TRUE(testing_support::PumpUntilQuit(exitCode));
}

TEST_F(ApplicationWindowHubTest, OptionChangesReachTheirParts) {
  Start();
  // Start has sent changes of its own, so the record is emptied before counting.
  window_.refreshes.clear();
  Changed(13);
  Changed(40);
  EXPECT_TRUE(window_.refreshes.empty()) << "unknown codes do nothing";

  Changed(kOptionsChangedTheme);
  // The theme code is passed on to the windows as the appearance code, and only once.
  EXPECT_EQ(window_.refreshes, (std::vector<WPARAM>{kOptionsChangedAppearance}))
      << "a new theme re-skins every window once";

  GetOptions().proxy.mode = kProxyManual;
  GetOptions().proxy.host = L"127.0.0.1";
  GetOptions().proxy.port = 3128;
  Changed(kOptionsChangedProxy);
  // Writing to the options alone does not reach the network settings; the change message copies
  // them over.
  EXPECT_EQ(GetProxySettings().host, L"127.0.0.1");
  EXPECT_EQ(GetProxySettings().port, 3128);

  GetOptions().layout_indicator = 2;
  Changed(kOptionsChangedLayoutIndicator);
  EXPECT_EQ(window_.layout_indicator().mode(), 2);
  // A mode other than 0 creates the indicator's window, and 0 destroys it again.
  EXPECT_TRUE(window_.layout_indicator().IsWindow());
  GetOptions().layout_indicator = 0;
  Changed(kOptionsChangedLayoutIndicator);
  EXPECT_FALSE(window_.layout_indicator().IsWindow());

  // The worker's busy bar, and the screen capture hiding it for a moment.
  Send(WM_WORKER_STATUS, windows::kWorkerShowBusy);
  ASSERT_TRUE(window_.busy_indicator().IsWindow());
  Send(WM_SHOW_PROGRESS, 0);
  // Progress messages only hide and show the bar. Its window exists until the worker reports that
  // it is no longer busy.
  EXPECT_FALSE(::IsWindowVisible(window_.busy_indicator().hwnd()));
  Send(WM_SHOW_PROGRESS, 1);
  EXPECT_TRUE(::IsWindowVisible(window_.busy_indicator().hwnd()));
  Send(WM_WORKER_STATUS, windows::kWorkerHideBusy);
  EXPECT_FALSE(window_.busy_indicator().IsWindow());

  // History switched off: its window goes, the history is emptied and saved.
  TranslationRecord record;
  record.serviceId = 1;
  record.text = L"word";
  record.source = 17;
  record.target = 23;
  record.translation = L"Wort";
  // An entry must exist first, or the count of 0 below would prove nothing.
  ASSERT_TRUE(GetHistory().Add(&record));
  Command(windows::kCommandHistory);
  GetOptions().enable_history = false;
  window_.refreshes.clear();
  Changed(kOptionsChangedHistory);
  EXPECT_EQ(window_.closed, (std::vector<OwnedWindow>{OwnedWindow::kHistory}));
  EXPECT_EQ(GetHistory().GetCount(), 0u);
  // A second History object reads the file, which shows that the empty state was written to disk
  // and not only set in memory.
  History saved;
  ASSERT_TRUE(saved.LoadFrom(data_.Child(L"History.json")));
  EXPECT_EQ(saved.GetCount(), 0u);
  EXPECT_EQ(window_.refreshes, (std::vector<WPARAM>{kOptionsChangedHistory}));
}

TEST_F(ApplicationWindowHubTest, AHistoryEntryIsRenderedOnlyWhileItIsInTheHistory) {
  Start();
  TranslationRecord record;
  record.serviceId = 1;
  record.text = L"word";
  record.translation = L"Wort";
  ASSERT_TRUE(GetHistory().Add(&record));
  // The message carries the address of the entry as a plain number.
  const WPARAM entry = reinterpret_cast<WPARAM>(GetHistory().FindByText(L"word"));
  Send(WM_RENDER_HISTORY_ITEM, entry);
  EXPECT_EQ(window_.renderedHistory, std::vector<WPARAM>{entry});
  // Rendering an entry also brings up the main window.
  EXPECT_EQ(window_.mainShown, 1);

  // Deleted while its task waited for the worker.
  GetHistory().Remove(GetHistory().FindByText(L"word"));
  // The address no longer belongs to an entry. It can only be compared with the entries that are
  // left, and reading through it would touch freed memory.
  Send(WM_RENDER_HISTORY_ITEM, entry);
  Send(WM_RENDER_HISTORY_ITEM, 0);
  // Neither the removed entry nor 0 may render anything or show the main window again.
  EXPECT_EQ(window_.renderedHistory.size(), 1u);
  EXPECT_EQ(window_.mainShown, 1);
}

TEST_F(ApplicationWindowHubTest, EditRequestsBecomeTasksUnlessEmpty) {
  Start();
  window_.editText = L"";
  window_.serviceBars.clear();
  Send(WM_EDIT_TRANSLATE, 1);
  PumpPending();
  EXPECT_TRUE(window_.mainHandler.requests.empty());

  window_.editText = L"Hallo Welt";
  Send(WM_EDIT_TRANSLATE, 1);
  // The request comes back from the worker, whose reports are answered on this thread, so the test
  // has to pump instead of just waiting.
  ASSERT_TRUE(PumpUntil([&] { return !window_.mainHandler.requests.empty(); }));
  EXPECT_EQ(window_.mainHandler.requests.front(), L"Hallo Welt");
  EXPECT_TRUE(window_.mainHandler.shown);
}

TEST_F(ApplicationWindowHubTest, HotKeysShowWindowsAndStartTasks) {
  Start();
  GetOptions().hot_keys[kHotKeyHistory].SetValue(0x0378);          // Ctrl+Alt+F9
  GetOptions().hot_keys[kHotKeyTextRecognition].SetValue(0x037A);  // Ctrl+Alt+F11
  Changed(kOptionsChangedHotKeys);
  ASSERT_EQ(window_.hot_keys().ids().size(), 2u);

  HWND plain = TestWindow(kTestWindowClass);
  // Hot keys are judged by the window in front, so a neutral one takes the place of whatever the
  // desktop had there.
  BringToFront(plain);

  // A real key press reaches the window as WM_HOTKEY.
  INPUT keys[6] = {};
  const WORD codes[3] = {VK_CONTROL, VK_MENU, VK_F9};
  // Fills the array from both ends: entries 0 to 2 press Ctrl, Alt and F9, and entries 3 to 5
  // release F9, Alt and Ctrl. No key is left down for later tests.
  for (int i = 0; i < 3; ++i) {
    keys[i].type = keys[5 - i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = keys[5 - i].ki.wVk = codes[i];
    keys[5 - i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  ASSERT_EQ(::SendInput(6, keys, sizeof(INPUT)), 6u);
  // Real input arrives through the message queue, unlike the hot-key messages sent directly below.
  EXPECT_TRUE(PumpUntil([&] { return !window_.shown.empty(); }));
  EXPECT_EQ(window_.shown, (std::vector<OwnedWindow>{OwnedWindow::kHistory}));

  // The screen capture opens and closes on the same key.
  HotKeyPressed(MOD_CONTROL | MOD_ALT, VK_F11);
  EXPECT_TRUE(window_.IsOpen(OwnedWindow::kScreenCapture));
  HotKeyPressed(MOD_CONTROL | MOD_ALT, VK_F11);
  EXPECT_FALSE(window_.IsOpen(OwnedWindow::kScreenCapture));

  // In the program's own hot-key field a key is only typed.
  window_.shown.clear();
  // The class name alone makes this window count as the program's hot-key field.
  HWND field = TestWindow(L"Verbalynx_HotKeyControl");
  // Checked only when the window really came to the front; otherwise the key would be judged by
  // the window before it.
  if (BringToFront(field)) {
    HotKeyPressed(MOD_CONTROL | MOD_ALT, VK_F9);
    EXPECT_TRUE(window_.shown.empty());
  }

  // In an excluded window nothing happens either.
  GetOptions().exceptions.Add(L"", kListedWindowClass, ExceptionList::kDisabled);
  HWND listed = TestWindow(kListedWindowClass);
  if (BringToFront(listed)) {
    HotKeyPressed(MOD_CONTROL | MOD_ALT, VK_F9);
    EXPECT_TRUE(window_.shown.empty());
  }
  BringToFront(plain);
  HotKeyPressed(MOD_CONTROL | MOD_ALT, VK_F9);
  // The list was still empty before this press, so the single entry shows that the key works again
  // in a plain window.
  EXPECT_EQ(window_.shown, (std::vector<OwnedWindow>{OwnedWindow::kHistory}));
}

TEST_F(ApplicationWindowHubTest, DoubleCtrlOnTheDesktopOpensTheMainWindowWithAnEmptyInput) {
  Start();
  // This value stands for Ctrl pressed twice, with no other key.
  GetOptions().hot_keys[kHotKeyMainWindow].SetValue(0x8200);
  // The desktop is in every program's exception list.
  GetOptions().exceptions.Add(L"", L"Progman", ExceptionList::kDisabled);
  // A window of the desktop's class takes the place of the real desktop, which the test leaves
  // alone.
  HWND desktop = TestWindow(L"Progman");
  if (!BringToFront(desktop)) GTEST_SKIP() << "this desktop gives no foreground window";

  // A lone modifier never fires on some systems: the message stands in.
  HotKeyPressed(MOD_CONTROL, VK_CONTROL);
  PumpPending();
  EXPECT_FALSE(window_.mainHandler.shown) << "the first press only waits for the second";
  HotKeyPressed(MOD_CONTROL, VK_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return !window_.mainHandler.requests.empty(); }));
  EXPECT_TRUE(window_.mainHandler.shown);
  // An empty text still becomes a request here, unlike one from the edit field, and the exception
  // for the desktop does not stop this key.
  EXPECT_EQ(window_.mainHandler.requests.front(), L"");
}

TEST_F(ApplicationWindowHubTest, DoubleClickOnTheTrayIconOpensTheMainWindowAndKeepsMouseMode) {
  Start();
  GetOptions().switch_mouse_mode_on_tray_click = true;
  // The switch happens on the press; the release changes nothing.
  Tray(WM_LBUTTONDOWN);
  EXPECT_TRUE(GetOptions().mouse_mode_on) << "a click switches mouse mode";
  Tray(WM_LBUTTONUP);
  Tray(WM_LBUTTONDOWN);
  EXPECT_FALSE(GetOptions().mouse_mode_on) << "and the next one back";
  Tray(WM_LBUTTONUP);
  EXPECT_EQ(window_.mainShown, 0);

  // A double click: a press, then the double click in place of the second.
  Tray(WM_LBUTTONDOWN);
  Tray(WM_LBUTTONUP);
  // Windows sends press, release, double click, release. Mouse mode goes from off to on with the
  // press and back to off with the double click, so it ends as it began.
  Tray(WM_LBUTTONDBLCLK);
  Tray(WM_LBUTTONUP);
  EXPECT_FALSE(GetOptions().mouse_mode_on) << "the first press is undone";
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconNormal));
  EXPECT_EQ(window_.mainShown, 1);
  // The guard is false while selections are ignored and becomes true again by itself after a
  // moment.
  EXPECT_FALSE(window_.tray_click_guard()) << "selections wait a moment";
  ASSERT_TRUE(PumpUntil([&] { return window_.tray_click_guard(); }));

  // The mouse-mode hot key in this mode.
  GetOptions().hot_keys[kHotKeySwitchMouseMode].SetValue(0x037B);
  HWND plain = TestWindow(kTestWindowClass);
  BringToFront(plain);
  // The value 0x037B set above is Control and Alt with VK_F12 (0x7B).
  HotKeyPressed(MOD_CONTROL | MOD_ALT, VK_F12);
  EXPECT_TRUE(GetOptions().mouse_mode_on) << "raw input is registered";
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconMouseMode));
  HotKeyPressed(MOD_CONTROL | MOD_ALT, VK_F12);
  EXPECT_FALSE(GetOptions().mouse_mode_on);
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconNormal));
}

TEST_F(ApplicationWindowHubTest, MouseSelectionsStartATaskOnlyWhileTheGuardIsSet) {
  Start();
  HWND target = TestWindow(kTestWindowClass, 100, 100);
  windows::MouseEvent event;
  // One press and release, 10 ms apart. The times come from the event and not from a clock, so two
  // calls 100 ms and one pixel apart make a double click however slowly the test runs.
  auto click = [&](int x, DWORD tick) {
    event.point = {x, 150};
    event.tick = tick;
    window_.TrackMouseSelection(WM_LBUTTONDOWN, event);
    event.tick = tick + 10;
    window_.TrackMouseSelection(WM_LBUTTONUP, event);
  };

  // While the tray icon's double click is fresh, a double click is ignored.
  Tray(WM_LBUTTONDBLCLK);
  window_.serviceBars.clear();
  click(150, 1000);
  click(151, 1100);
  PumpPending();
  EXPECT_TRUE(window_.serviceBars.empty()) << "no task ran";

  ASSERT_TRUE(PumpUntil([&] { return window_.tray_click_guard(); }));
  BringToFront(target);
  // Starts well after the ignored clicks at 1000 and 1100, so that none of them can pair with a
  // new one.
  click(150, 3000);
  click(151, 3100);
  // The service bars are switched when a task runs, so an entry here proves that one started.
  EXPECT_TRUE(PumpUntil([&] { return !window_.serviceBars.empty(); })) << "a task ran";
  // The bars are enabled again at the end; waiting for that keeps the task from still running when
  // the test is torn down.
  ASSERT_TRUE(PumpUntil([&] { return window_.serviceBars.back(); }));
}

// A timer procedure gets no pointer to the test, so what it finds is left in globals.
UINT g_historyState = 0;
UINT g_mouseItemState = 0;
bool g_menuSeen = false;

// #32768 is the window class of menus, and MN_GETHMENU asks such a window for its menu. When no
// menu is up yet, the function returns and the timer tries again 200 ms later. The states are read
// before the menu is ended, because the menu may not exist afterwards.
void CALLBACK InspectAndEndMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
  if (!menuWindow) return;
  HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  if (menu) {
    g_historyState = ::GetMenuState(menu, ID_TRAY_HISTORY, MF_BYCOMMAND);
    g_mouseItemState = ::GetMenuState(menu, ID_TRAY_MOUSE_MODE_ICON, MF_BYCOMMAND);
    g_menuSeen = true;
  }
  ::EndMenu();
}

TEST_F(ApplicationWindowHubTest, RightClickShowsTheTrayMenuInTheCurrentState) {
  Start();
  GetOptions().mouse_mode_on = false;
  GetOptions().enable_history = false;
  g_menuSeen = false;
  // The menu runs its own loop; a timer of this thread looks at it and ends it.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, InspectAndEndMenu);
  ASSERT_NE(timer, 0u);
  // Returns only when the menu has closed. The menu's own message loop dispatches the timer in the
  // meantime, so the timer must be set before this line.
  Tray(WM_RBUTTONDOWN);
  ::KillTimer(nullptr, timer);
  ASSERT_TRUE(g_menuSeen) << "the menu was shown";
  EXPECT_TRUE(g_historyState & MF_GRAYED);
  EXPECT_TRUE(g_mouseItemState & MF_GRAYED);
  // Grayed and checked at once: with mouse mode off the choice cannot be changed, but it still
  // shows.
  EXPECT_TRUE(g_mouseItemState & MF_CHECKED);
}

// Reports to the popup the way the popup tasks do, up to the request.
class PopupRequestTask : public windows::tasks::Task {
 public:
  // The task keeps only the address of the counter, so the counter must outlive the task.
  PopupRequestTask(HWND target, std::atomic<int>* answers) : Task(target), answers_(answers) {}
  void Execute(TranslationRecord& record) override {
    record.text = L"Hallo";
    int stops = 0;
    // A false answer asks a task to stop. This one goes on regardless and counts such answers, so
    // that each of the four reports is made.
    if (!Notify(WM_TASK_POPUP_SINGLE, TASK_BEGIN)) ++stops;
    if (!Notify(WM_TASK_POPUP_SINGLE, TASK_SHOW_WINDOW)) ++stops;
    if (!Notify(WM_TASK_POPUP_SINGLE, TASK_REQUEST, &record)) ++stops;
    if (!Notify(WM_TASK_POPUP_SINGLE, TASK_END)) ++stops;
    *answers_ = stops;
  }

 private:
  std::atomic<int>* answers_;
};

TEST_F(ApplicationWindowHubTest, PopupReportsReachThePopupAndAPressElsewhereClosesIt) {
  Start();
  // Starts at -1, which no count can be; a value of 0 or more therefore means that all four
  // reports are done.
  std::atomic<int> stops{-1};
  // The test gives the task away with this message and must not delete it.
  Send(WM_RUN_TASK, reinterpret_cast<WPARAM>(new PopupRequestTask(hwnd(), &stops)));
  ASSERT_TRUE(PumpUntil([&] { return stops.load() >= 0; }));
  EXPECT_EQ(stops.load(), 0) << "every report was answered go on";
  ASSERT_TRUE(window_.popup().IsWindow()) << "created on the show report";
  EXPECT_EQ(window_.popup().request().text, L"Hallo");

  // A press elsewhere leaves a pinned popup, and closes one that hides
  // itself.
  TestWindow(kTestWindowClass, 900, 700);
  windows::MouseEvent event;
  // Lies inside the test window, which covers 900 to 1100 across and 700 to 850 down.
  event.point = {950, 750};
  event.tick = 1000;
  // The pointer leaves the popup, which then stops counting as hovered.
  ::SetCursorPos(950, 750);
  ASSERT_TRUE(PumpUntil([&] { return !window_.popup().IsHovering(); }));
  // The starting state is read and not assumed: a pinned popup must survive the first press, and
  // one that is not pinned must close.
  const bool pinned = window_.popup().IsPinned();
  window_.TrackMouseSelection(WM_LBUTTONDOWN, event);
  EXPECT_EQ(window_.popup().IsWindow(), pinned);
  // From here on the popup hides itself, so the same press has to close it.
  window_.popup().SetAutoHide(true);
  window_.TrackMouseSelection(WM_LBUTTONDOWN, event);
  EXPECT_FALSE(window_.popup().IsWindow());
}

class EnabledModeTest : public ApplicationWindowHubTest {
 protected:
  // The mode, the key and the windows are prepared first, and only the change message at the end
  // makes the application window apply them. By then an unlisted window is in front.
  void StartInEnabledMode() {
    Start();
    GetOptions().hot_keys[kHotKeyHistory].SetValue(0x0378);
    GetOptions().exceptions.SetDisabledMode(false);
    other_ = TestWindow(kTestWindowClass, 600, 400);
    listed_ = TestWindow(kListedWindowClass, 100, 100);
    if (!BringToFront(other_)) GTEST_SKIP() << "this desktop gives no foreground window";
    Changed(kOptionsChangedExceptions);
  }
  void Front(HWND window) {
    BringToFront(window);
    // The event is also delivered by hand, so the test does not depend on when the system hook
    // reports it.
    windows::ForegroundTracker::OnWindowEvent(EVENT_SYSTEM_FOREGROUND, window);
    PumpPending();
  }
  HWND other_ = nullptr;
  HWND listed_ = nullptr;
};

TEST_F(EnabledModeTest, AnEmptyListKeepsEverythingOff) {
  StartInEnabledMode();
  // Tracking runs even with an empty list, while the keys are released and the icon shows the
  // disabled state.
  EXPECT_TRUE(window_.foreground_tracker().IsHooked());
  EXPECT_TRUE(window_.hot_keys().ids().empty());
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconDisabled));
  // Despite its name, this window is not in the list in this test, so bringing it to the front
  // changes nothing.
  Front(listed_);
  EXPECT_TRUE(window_.hot_keys().ids().empty());
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconDisabled));

  // Back to the other mode: tracking stops and the keys are there again.
  GetOptions().exceptions.SetDisabledMode(true);
  Changed(kOptionsChangedExceptions);
  EXPECT_FALSE(window_.foreground_tracker().IsHooked());
  EXPECT_EQ(window_.hot_keys().ids(), (std::vector<uint16_t>{0x0378}));
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconNormal));
}

TEST_F(EnabledModeTest, HotKeysFollowAListedWindowInFront) {
  StartInEnabledMode();
  GetOptions().exceptions.Add(L"", kListedWindowClass, ExceptionList::kEnabled);
  Changed(kOptionsChangedExceptions);
  EXPECT_TRUE(window_.hot_keys().ids().empty()) << "an unlisted window is in front";

  Front(listed_);
  // The keys are registered only while a listed window is in front, so other programs can use them
  // the rest of the time.
  EXPECT_EQ(window_.hot_keys().ids(), (std::vector<uint16_t>{0x0378}));
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconNormal));

  // Going back to the unlisted window must release them again.
  Front(other_);
  EXPECT_TRUE(window_.hot_keys().ids().empty());
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconDisabled));

  // A listed window restored from the taskbar, with no foreground event.
  BringToFront(listed_);
  windows::ForegroundTracker::OnWindowEvent(EVENT_SYSTEM_MINIMIZESTART, listed_);
  PumpPending();
  EXPECT_TRUE(window_.hot_keys().ids().empty()) << "only the end of a minimize counts";
  windows::ForegroundTracker::OnWindowEvent(EVENT_SYSTEM_MINIMIZEEND, listed_);
  PumpPending();
  EXPECT_EQ(window_.hot_keys().ids(), (std::vector<uint16_t>{0x0378}));
}

TEST_F(EnabledModeTest, TrayClickAddsAndRemovesTheProgramThatWasInFront) {
  StartInEnabledMode();
  GetOptions().switch_mouse_mode_on_tray_click = true;
  std::wstring program;
  // The list stores programs by process name, so the expected name is obtained from the window
  // itself.
  ASSERT_TRUE(GetWindowProcessName(other_, program));
  // The click brought the taskbar (here: another window) to the front.
  windows::ForegroundTracker::OnWindowEvent(EVENT_SYSTEM_FOREGROUND, other_);
  // The order matters: the click has to act on the window that was in front before this one, not
  // on the current one.
  windows::ForegroundTracker::OnWindowEvent(EVENT_SYSTEM_FOREGROUND, hwnd());
  PumpPending();
  const bool mouseMode = GetOptions().mouse_mode_on;

  // In this mode the click edits the list instead of switching mouse mode, although the same
  // option enables it.
  Tray(WM_LBUTTONDOWN);
  const ExceptionList& list = GetOptions().exceptions;
  // Find gives the position of the entry, or -1 when there is none.
  EXPECT_GE(list.Find(program, L"", ExceptionList::kEnabled), 0);
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconNormal));
  EXPECT_EQ(GetOptions().mouse_mode_on, mouseMode) << "mouse mode itself is not switched";

  // The second click finds the program in the list and takes it out again; list is a reference, so
  // it sees the change.
  Tray(WM_LBUTTONDOWN);
  EXPECT_EQ(list.Find(program, L"", ExceptionList::kEnabled), -1);
  EXPECT_EQ(ShownIcon(), Icon(windows::kTrayIconDisabled));
}

}  // namespace
