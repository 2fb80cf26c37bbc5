// Follows the window in front with system event hooks, so that the
// "Enabled for these programs:" mode can switch the hot keys on and off.
#pragma once

#include <windows.h>

namespace windows {

// Shared by the hook callback and the application window; UI thread only.
struct ForegroundWindows {
  HWND target = nullptr;
  HWND current = nullptr;
  // The window that was in front before the current one.
  HWND previous = nullptr;
};
ForegroundWindows& GetForegroundWindows();

class ForegroundTracker {
 public:
  ForegroundTracker();
  ForegroundTracker(const ForegroundTracker&) = delete;
  ForegroundTracker& operator=(const ForegroundTracker&) = delete;
  ~ForegroundTracker();

  // False when the target is no window; else true when both hooks were set.
  bool Start(HWND target);
  void Stop();
  bool IsHooked() const { return foregroundHook_ || minimizeHook_; }

  // What the hooks report: a foreground change, or a window restored from
  // its minimized state. Called by the hook callback; public because some
  // systems never deliver these events.
  static void OnWindowEvent(DWORD event, HWND window);

  static UINT ChangedMessage();

 private:
  HWINEVENTHOOK foregroundHook_ = nullptr;
  HWINEVENTHOOK minimizeHook_ = nullptr;
};

}  // namespace windows
