/*
 * Creates the recording window, with its size limit lifted, and pumps messages for a set time.
 */
#include "tests/ui/window/test_top_window.h"

#include "platform/gui/module.h"
#include "tests/support/message_pump.h"

namespace ui_tests {
namespace {
constexpr wchar_t kTopWindowClass[] = L"VerbalynxTest_TopWindow";
}

HWND TopWindow::CreateAt(int x, int y, int width, int height, DWORD style) {
  wingui::WindowClassInfo info;
  info.name = kTopWindowClass;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  // Runs for each window, so repeated registration of the same class has to be harmless.
  wingui::RegisterWindowClass(info);
  wingui::CreateArgs args;
  args.className = kTopWindowClass;
  args.title = L"top";
  args.style = style;
  args.x = x;
  args.y = y;
  args.width = width;
  args.height = height;
  return Create(args);
}

bool TopWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // Recorded before any handling, so messages answered here count too; one swallowed earlier by a
  // derived class does not.
  messages.push_back(msg);
  if (msg == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
    // Windows otherwise limits tracking to roughly the size of the desktop.
    info->ptMaxTrackSize = POINT{20000, 20000};
    result = 0;
    return true;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

void PumpFor(DWORD milliseconds) {
  const DWORD start = ::GetTickCount();
  // The unsigned difference survives a wrap of the tick count.
  while (::GetTickCount() - start < milliseconds) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    testing_support::PumpPending();
  }
}

}  // namespace ui_tests
