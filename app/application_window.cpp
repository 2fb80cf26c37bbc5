#include "app/application_window.h"

#include "foundation/window_messages.h"

namespace windows {

ApplicationWindow::ApplicationWindow() = default;

ApplicationWindow::~ApplicationWindow() = default;

bool ApplicationWindow::RegisterWindowClass() {
  wingui::WindowClassInfo info;
  info.name = kApplicationWindowClass;
  info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  return wingui::RegisterWindowClass(info);
}

bool ApplicationWindow::Create() {
  wingui::CreateArgs args;
  args.className = kApplicationWindowClass;
  args.x = args.y = args.width = args.height = 0;
  return Window::Create(args) != nullptr;
}

bool ApplicationWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (msg == WM_WORKER_STATUS) {
    OnWorkerStatus(wparam, lparam);
    result = 0;
    return true;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

LRESULT ApplicationWindow::OnCreate(CREATESTRUCTW& create) { return 0; }

void ApplicationWindow::OnWorkerStatus(WPARAM code, LPARAM lparam) {
  if (code == 0) OnStartup();
}

void ApplicationWindow::OnStartup() {
  servicesLoaded_ = true;
  if (showMainWindowPending_) {
    showMainWindowPending_ = false;
    ShowMainWindow();
  }
}

void ApplicationWindow::OnCommand(UINT code, UINT id, HWND control) {
  switch (id) {
    case kCommandExit:
      Exit();
      break;
    case kCommandShowMainWindow:
      // Obeyed only once the services are loaded.
      if (servicesLoaded_)
        ShowMainWindow();
      else
        showMainWindowPending_ = true;
      break;
    default:
      SetHandled(false);
      break;
  }
}

void ApplicationWindow::ShowMainWindow() {}

void ApplicationWindow::Exit() {
  SaveState();
  CloseAllWindows();
  ::DestroyWindow(hwnd());
}

void ApplicationWindow::SaveState() {}

void ApplicationWindow::CloseAllWindows() {}

LRESULT ApplicationWindow::OnQueryEndSession(LPARAM reason) {
  SaveState();
  return TRUE;
}

void ApplicationWindow::OnDestroy() {}

void ApplicationWindow::OnFinalMessage(HWND hwnd) { ::PostQuitMessage(0); }

}  // namespace windows
