/*
 * Supplies real windows for the window tests: one that answers and records requests, and a visible
 * one that holds the foreground. Both register the same plain class before they are created. The
 * request window answers WM_QUERY_IDLE from its flag and collects the tasks of WM_RUN_TASK, while
 * other messages go on to the base class.
 */
#include "tests/app/windows/test_request_window.h"

#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "tests/support/message_pump.h"

namespace app_windows_tests {
namespace {

constexpr wchar_t kTestClass[] = L"VerbalynxTest_PlainWindow";

// Callers ignore the result; a class that is really missing shows up when creating the window
// fails.
bool RegisterTestClass() {
  wingui::WindowClassInfo info;
  info.name = kTestClass;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  return wingui::RegisterWindowClass(info);
}

}  // namespace

HWND RequestWindow::Create() {
  RegisterTestClass();
  wingui::CreateArgs args;
  args.className = kTestClass;
  args.title = L"request";
  args.style = WS_POPUP;
  return Window::Create(args);
}

bool RequestWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (msg == WM_QUERY_IDLE) {
    ++idleQueries;
    result = idle ? 1 : 0;
    return true;
  }
  if (msg == WM_RUN_TASK) {
    // Takes ownership of the pointer in wparam, so the sender must not delete it or send it twice.
    tasks.emplace_back(reinterpret_cast<windows::tasks::Task*>(wparam));
    result = 0;
    return true;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

HWND ForegroundWindow::Create() {
  RegisterTestClass();
  wingui::CreateArgs args;
  args.className = kTestClass;
  args.title = L"foreground";
  args.style = WS_POPUP | WS_BORDER | WS_VISIBLE;
  args.x = 20;
  args.y = 20;
  args.width = 300;
  args.height = 200;
  HWND created = Window::Create(args);
  if (!created || !Activate()) return nullptr;
  return created;
}

bool ForegroundWindow::Activate() {
  ::SetForegroundWindow(hwnd());
  ::SetActiveWindow(hwnd());
  // The change of foreground may need messages to be handled first, so this pumps until it is
  // seen.
  return testing_support::PumpUntil([&] { return ::GetForegroundWindow() == hwnd(); });
}

HWND SharedForegroundWindow() {
  // Never deleted, so no destructor closes the window at exit. If the window has gone, the same
  // object creates a new one.
  static ForegroundWindow* window = new ForegroundWindow;
  if (!window->IsWindow()) return window->Create();
  return window->Activate() ? window->hwnd() : nullptr;
}

BYTE GetAlpha(HWND window) {
  BYTE alpha = 0;
  DWORD flags = 0;
  COLORREF key = 0;
  // A failed query also gives 0, the same as full transparency.
  if (!::GetLayeredWindowAttributes(window, &key, &alpha, &flags)) return 0;
  return alpha;
}

bool TimerWasRunning(HWND window, UINT_PTR id) { return ::KillTimer(window, id) != FALSE; }

RECT PrimaryWorkArea() {
  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace app_windows_tests
