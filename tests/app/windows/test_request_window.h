// Stands in for the application window: answers the idle query as told and
// counts how often it was asked.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "app/worker/task.h"

#include "platform/gui/window.h"

namespace app_windows_tests {

class RequestWindow : public wingui::Window {
 public:
  ~RequestWindow() override { Destroy(); }
  HWND Create();

  bool idle = true;
  int idleQueries = 0;
  // The tasks posted with WM_RUN_TASK, in order; the window owns them.
  std::vector<std::unique_ptr<windows::tasks::Task>> tasks;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

// A plain visible top-level window that takes the foreground, as the
// program the user works in would.
class ForegroundWindow : public wingui::Window {
 public:
  ~ForegroundWindow() override { Destroy(); }
  HWND Create();
  // Brings it back to the front.
  bool Activate();
};

// One foreground window for the whole test program, in front on return.
// Without a window manager Wine waits two seconds for a window that has been
// active to be unmapped when it goes, so the tests share one that stays.
HWND SharedForegroundWindow();

// The window's alpha as set with SetLayeredWindowAttributes.
BYTE GetAlpha(HWND window);
// True when the timer was running (it is stopped by asking).
bool TimerWasRunning(HWND window, UINT_PTR id);
RECT PrimaryWorkArea();

}  // namespace app_windows_tests
