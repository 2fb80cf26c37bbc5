/*
 * Runs a real main window against a substitute owner window that answers messages itself, so a
 * test can see what the main window asks of the application while no task is really carried out.
 * SetUp puts the process-wide options, history and services into a known state, Open then shows
 * the window, and TearDown closes it before emptying what it used. The input helpers send messages
 * to the real controls, so the code under test runs through its own message handling.
 */
#include "tests/app/windows/main/main_window_fixture.h"

#include "foundation/image/image_file.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "services/history/history.h"
#include "services/script/services_factory.h"
#include "tests/support/message_pump.h"
#include "ui/theme/color_theme.h"

namespace main_window_tests {
namespace {

constexpr wchar_t kFakeClass[] = L"VerbalynxTest_FakeApplicationWindow";

}  // namespace

HWND FakeApplicationWindow::Create() {
  wingui::WindowClassInfo info;
  info.name = kFakeClass;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wingui::RegisterWindowClass(info);
  wingui::CreateArgs args;
  args.className = kFakeClass;
  args.title = L"application";
  args.style = WS_POPUP;
  return Window::Create(args);
}

bool FakeApplicationWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam,
                                           LRESULT& result) {
  switch (msg) {
    case WM_QUERY_IDLE:
      result = idle ? 1 : 0;
      return true;
    case WM_RUN_TASK:
      // The message carries an owning raw pointer. Wrapping it here makes this window delete the
      // task, so the sender must not free it as well.
      tasks.emplace_back(reinterpret_cast<windows::tasks::Task*>(wparam));
      result = 0;
      return true;
    case WM_COMMAND:
      commands.push_back(LOWORD(wparam));
      result = 0;
      return true;
    default:
      return Window::ProcessMessage(msg, wparam, lparam, result);
  }
}

bool RegisterTestService(ServiceId id, const std::wstring& name, uint32_t capabilities) {
  // Id 2 with the name Beta and capabilities 1 gives {id: 2, name: "Beta", info: "test",
  // capabilities: 1}. The name is pasted in unescaped, so it must hold no quote or backslash.
  const std::wstring script = L"function serviceHeader() { return {id: " + std::to_wstring(id) +
                              L", name: \"" + name + L"\", info: \"test\", capabilities: " +
                              std::to_wstring(capabilities) + L"}; }";
  return GetServicesFactory().RegisterScriptService(L"C:\\nowhere", script);
}

void MainWindowTest::SetUp() {
  // Loading this library registers the rich edit window class that the panes need. The static
  // loads it once per process and keeps it for all later tests.
  static HMODULE richEdit = ::LoadLibraryW(L"msftedit.dll");
  ASSERT_NE(richEdit, nullptr);
  Options& options = GetOptions();
  options.SetDefaults();
  options.edit_source.clear();
  options.edit_translation.clear();
  options.edit_back_translation.clear();
  options.main_window_placement = WINDOWPLACEMENT{};
  options.font_name = L"Tahoma";
  options.text_size = 10;
  options.enable_history = true;
  options.language_from = kLanguageAutoDetect;
  options.language_to = kLanguageAutoDetect;
  theme::SetColorTheme(nullptr, true);
  GetHistory().Clear(false);
  ASSERT_TRUE(RegisterTestService(1, L"Alpha", 1 | 4));
  ASSERT_TRUE(RegisterTestService(2, L"Beta", 1));
  ASSERT_TRUE(RegisterTestService(3, L"Gamma", 1));
  options.services_order = {1, 2, 3};
  // Only Alpha is active by default. A test that needs several services calls Activate again.
  Activate({1});
  ASSERT_NE(application.Create(), nullptr);
  // The fake writes through a reference into the fixture's speech member, so tests can read the
  // calls although the window owns the fake.
  window.SetSpeechInputForTesting(std::make_unique<FakeSpeechInput>(speech));
  window.SetNetworkTestForTesting([] { return true; });
  // Answering 0 at once means no item was chosen and keeps a test out of a modal menu loop.
  window.SetMenuTrackerForTesting([](HMENU, UINT, POINT) -> UINT { return 0; });
}

void MainWindowTest::TearDown() {
  window.Close();
  // Messages posted while closing are handled here, while the history and the services still
  // exist.
  testing_support::PumpPending();
  GetHistory().Clear(false);
  GetServicesFactory().UnloadServices();
}

// A failed ASSERT leaves only this function, not the test that called it.
void MainWindowTest::Open() {
  ASSERT_TRUE(window.Show(application.hwnd()));
  ASSERT_TRUE(window.IsWindow());
  testing_support::PumpPending();
}

void MainWindowTest::Activate(const ServiceIdList& ids) {
  GetServicesFactory().SetActiveServices(ids, kTranslationServices);
}

RECT MainWindowTest::Rect(HWND child) const { return wingui::GetChildRect(child); }

RECT MainWindowTest::Rect(int id) const {
  return wingui::GetChildRect(::GetDlgItem(window.hwnd(), id));
}

void MainWindowTest::Type(const std::wstring& text) { TypeInto(window.inputPane(), text); }

void MainWindowTest::TypeInto(controls::RichEditCtrl& pane, const std::wstring& text) {
  HWND edit = pane.hwnd();
  ::SetFocus(edit);
  ::SendMessageW(edit, EM_SETSEL, 0, -1);
  // Everything is selected at this point, so the first character typed replaces the old text.
  // Empty text has no such character, and a backspace deletes the selection instead.
  if (text.empty()) ::SendMessageW(edit, WM_CHAR, VK_BACK, 1);
  for (wchar_t ch : text) ::SendMessageW(edit, WM_CHAR, ch, 1);
}

void MainWindowTest::Command(UINT id) {
  ::SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(id, 1), 0);
  testing_support::PumpPending();
}

void MainWindowTest::Wait(DWORD ms) {
  const DWORD start = ::GetTickCount();
  // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 0x20, which is 32 ms.
  testing_support::PumpUntil([&] { return ::GetTickCount() - start >= ms; });
}

void SaveScreenshot(HWND window, const std::wstring& name) {
  wchar_t folder[MAX_PATH] = {};
  if (!::GetEnvironmentVariableW(L"VERBALYNX_SCREENSHOT_DIR", folder, MAX_PATH)) return;
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  testing_support::PumpPending();
  RECT rect = wingui::GetWindowRect(window);
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would yield
  // another one.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, rect.right - rect.left, rect.bottom - rect.top);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, rect.right - rect.left, rect.bottom - rect.top, screen, rect.left,
           rect.top, SRCCOPY);
  ::SelectObject(memory, old);
  // The bitmap has already been taken out of the memory DC, because GDI can't delete a bitmap that
  // is still selected.
  SaveBitmapToFile(kImagePng, bitmap, std::wstring(folder) + L"\\" + name + L".png");
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
}

}  // namespace main_window_tests
