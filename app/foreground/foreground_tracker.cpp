/*
 * Remembers the current and the previous foreground window and posts a message to a target window
 * when they change. Start installs the system event hooks, whose callback leads to OnWindowEvent.
 * The record is one object shared by the whole process, and Stop removes the hooks but leaves that
 * record as it is.
 */
#include "app/foreground/foreground_tracker.h"

#include "foundation/window_messages.h"

namespace windows {
namespace {

UINT g_changedMessage = 0;

void CALLBACK WinEventProc(HWINEVENTHOOK, DWORD event, HWND window, LONG, LONG, DWORD, DWORD) {
  ForegroundTracker::OnWindowEvent(event, window);
}

}  // namespace

ForegroundWindows& GetForegroundWindows() {
  static ForegroundWindows windows;
  return windows;
}

ForegroundTracker::ForegroundTracker() { ChangedMessage(); }

ForegroundTracker::~ForegroundTracker() { Stop(); }

UINT ForegroundTracker::ChangedMessage() {
  if (!g_changedMessage) g_changedMessage = ::RegisterWindowMessageW(kForegroundChangedMessage);
  return g_changedMessage;
}

bool ForegroundTracker::Start(HWND target) {
  if (!::IsWindow(target)) return false;
  // A repeated call changes the target and installs only a hook that is missing. Out-of-context
  // events arrive through the message loop of the thread that set the hook, so that thread must
  // run one.
  GetForegroundWindows().target = target;
  if (!foregroundHook_)
    foregroundHook_ = ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                        WinEventProc, 0, 0, WINEVENT_OUTOFCONTEXT);
  if (!minimizeHook_)
    minimizeHook_ = ::SetWinEventHook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND, nullptr,
                                      WinEventProc, 0, 0, WINEVENT_OUTOFCONTEXT);
  return foregroundHook_ && minimizeHook_;
}

void ForegroundTracker::Stop() {
  if (foregroundHook_) {
    ::UnhookWinEvent(foregroundHook_);
    foregroundHook_ = nullptr;
  }
  if (minimizeHook_) {
    ::UnhookWinEvent(minimizeHook_);
    minimizeHook_ = nullptr;
  }
}

void ForegroundTracker::OnWindowEvent(DWORD event, HWND window) {
  // The second hook's range also delivers the start of minimizing, which is dropped here.
  if (event != EVENT_SYSTEM_FOREGROUND && event != EVENT_SYSTEM_MINIMIZEEND) return;
  ForegroundWindows& windows = GetForegroundWindows();
  // Going from A to B gives previous A, current B. A second event for B must stop here, or
  // previous would become B and A would be lost.
  if (window == windows.current) return;
  windows.previous = windows.current;
  windows.current = window;
  if (windows.target) ::PostMessageW(windows.target, ChangedMessage(), 0, 0);
}

}  // namespace windows
