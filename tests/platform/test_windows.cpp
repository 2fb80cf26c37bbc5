/*
 * Creates the windows that the framework tests share, top-level or child, all of one window class.
 * Both create functions register that class first, so a test needs no setup step of its own.
 */
#include "tests/platform/test_windows.h"

namespace platform_tests {

bool RecordingWindow::Register() {
  wingui::WindowClassInfo info;
  info.name = kRecordingClass;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // Windows accepts a system colour index plus 1 in place of a brush; the 1 keeps index 0 from
  // reading as no brush.
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  return wingui::RegisterWindowClass(info);
}

HWND RecordingWindow::CreateTopLevel(bool visible) {
  Register();
  wingui::CreateArgs args;
  args.className = kRecordingClass;
  args.title = L"recording";
  args.style = WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0);
  args.x = 10;
  args.y = 10;
  args.width = 300;
  args.height = 200;
  return Create(args);
}

HWND RecordingWindow::CreateChild(HWND parent, UINT id) {
  Register();
  wingui::CreateArgs args;
  args.className = kRecordingClass;
  args.parent = parent;
  args.style = WS_CHILD | WS_VISIBLE;
  args.x = 5;
  args.y = 6;
  args.width = 50;
  args.height = 20;
  args.idOrMenu = id;
  return Create(args);
}

void PumpMessages() {
  MSG msg;
  // PeekMessage does not wait, so the loop ends as soon as the queue is empty.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

}  // namespace platform_tests
