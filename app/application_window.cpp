// The application window: its message map, its timers and the tasks it hands
// to the worker.
#include "app/application_window.h"

#include "app/tasks/translation_tasks.h"
#include "app/tasks/history_item_task.h"
#include "foundation/settings/options.h"

namespace windows {

// The id that the tracker announces a new foreground window with is known from the start, while
// taskbarCreatedMessage_ stays 0 until it is assigned. ProcessMessage tests both for 0 before it
// compares them.
ApplicationWindow::ApplicationWindow()
    : foregroundChangedMessage_(ForegroundTracker::ChangedMessage()) {}

// The body runs before the members are destroyed, so the tracker, the hot keys and the icon are
// still whole when they are told to let go.
ApplicationWindow::~ApplicationWindow() {
  tracker_.Stop();
  hotKeys_.UnregisterAll();
  tray_.Delete();
}

bool ApplicationWindow::RegisterWindowClass() {
  wingui::WindowClassInfo info;
  info.name = kApplicationWindowClass;
  info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  return wingui::RegisterWindowClass(info);
}

// Needs RegisterWindowClass to have run, as the window is created by that class name. False means
// that no window was made.
bool ApplicationWindow::Create() {
  wingui::CreateArgs args;
  args.className = kApplicationWindowClass;
  args.x = args.y = args.width = args.height = 0;
  return Window::Create(args) != nullptr;
}

// Job messages are tried first, then the fixed ids, then the two ids known only at run time, which
// cannot be case labels. True means handled, with the answer in result. The base class gets what
// is left.
bool ApplicationWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (ProcessJobMessage(msg, wparam, lparam, result)) return true;
  result = 0;
  switch (msg) {
    case WM_WORKER_STATUS:
      OnWorkerStatus(wparam, lparam);
      return true;
    case WM_HOTKEY:
      OnHotKey(lparam);
      return true;
    case WM_INPUT:
      OnRawInput(reinterpret_cast<HRAWINPUT>(lparam));
      // The system frees the input's data only in the default procedure.
      return Window::ProcessMessage(msg, wparam, lparam, result);
    case WM_TRAY_NOTIFY:
      OnTrayNotify(lparam);
      return true;
    case WM_OPTIONS_CHANGED:
      OnOptionsChanged(wparam);
      return true;
    case WM_MOUSE_SELECTION_DRAG:
    case WM_MOUSE_SELECTION_DBLCLK:
      OnMouseSelection();
      return true;
    // The sender must have made the task with new and must not touch it after sending: the pointer
    // in wparam becomes a unique_ptr here.
    case WM_RUN_TASK:
      // Ownership passes with the message; a refused task is deleted.
      worker_.PostTask(std::unique_ptr<tasks::Task>(reinterpret_cast<tasks::Task*>(wparam)));
      return true;
    case WM_QUERY_IDLE:
      result = worker_.IsIdle() ? 1 : 0;
      return true;
    case WM_EDIT_LOOKUP:
      OnEditLookup();
      return true;
    case WM_EDIT_TRANSLATE:
      OnEditTranslate(wparam);
      return true;
    case WM_EDIT_LISTEN:
      OnEditListen(wparam);
      return true;
    case WM_SHOW_OPTIONS:
      ShowOwnedWindow(OwnedWindow::kOptions);
      // Page 0 means no particular page, so the window just opens. The page is chosen after the
      // window is shown, because SelectOptionsPage does nothing without a window.
      if (wparam) SelectOptionsPage(wparam);
      return true;
    case WM_OCR_FAILED:
      ShowOcrError();
      return true;
    case WM_SHOW_PROGRESS:
      // SW_SHOWNA shows the indicator without activating it, so the user's program keeps the
      // focus.
      if (busy_.IsWindow()) ::ShowWindow(busy_.hwnd(), wparam ? SW_SHOWNA : SW_HIDE);
      return true;
    case WM_SHOW_ICONS:
      ShowIconsAtCursor();
      return true;
    case WM_TASK_MAIN_SINGLE:
    case WM_TASK_MAIN_MULTI:
    case WM_TASK_BACK_SINGLE:
    case WM_TASK_BACK_MULTI:
    case WM_TASK_POPUP_SINGLE:
    case WM_TASK_POPUP_MULTI:
    case WM_TASK_DICTIONARY:
      result = RelayTaskNotification(msg, wparam);
      return true;
    case WM_SHOW_SERVICE_ERROR:
      if (wparam) {
        const std::wstring text = tasks::GetServiceErrorText(static_cast<int>(wparam));
        ::MessageBoxW(nullptr, text.c_str(), kProgramCaption,
                      MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
      }
      return true;
    case WM_RENDER_HISTORY_ITEM:
      // The entry may have gone while its task waited for the worker.
      if (!FindRenderedHistoryEntry(wparam)) return true;
      ShowMainWindow(false);
      RenderHistoryItem(wparam);
      return true;
    default:
      break;
  }
  // An id of 0 equals WM_NULL, so without the first test a WM_NULL would pass for a taskbar
  // restart.
  if (taskbarCreatedMessage_ && msg == taskbarCreatedMessage_) {
    // The taskbar came back without our icon.
    UpdateTrayIcon(false, kTrayIconNormal);
    // Must follow the line above: SetMouseMode only modifies the icon, which has to be added
    // first. This then puts the right state on it.
    UpdateEnabledState(GetOptions().mouse_mode_on);
    return true;
  }
  if (foregroundChangedMessage_ && msg == foregroundChangedMessage_) {
    UpdateEnabledState(GetOptions().mouse_mode_on);
    return true;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

// Both timers are stopped on their first tick, since a window timer otherwise repeats. Other ids
// are reported as not handled.
void ApplicationWindow::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTrayClickGuardTimer:
      KillTimer(kTrayClickGuardTimer);
      trayClickGuard_ = true;
      break;
    case kUpdateCheckTimer:
      KillTimer(kUpdateCheckTimer);
      jobs_.OnUpdateTimer();
      break;
    default:
      SetHandled(false);
      break;
  }
}

// Takes ownership of the raw pointer, so callers pass a fresh task and keep no copy of it. False
// means the worker did not take the task.
bool ApplicationWindow::RunTask(tasks::Task* task) {
  return worker_.PostTask(std::unique_ptr<tasks::Task>(task));
}

}  // namespace windows
