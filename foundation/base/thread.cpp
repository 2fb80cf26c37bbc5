/*
 * Runs a Runnable on a Windows thread and lets the owner ask or wait for its end. Start stores the
 * pointer, creates the thread and blocks on an event until ThreadProc has taken the pointer over.
 * The other methods look at the thread handle alone. The Runnable must stay alive until its Run
 * returns.
 */
#include "foundation/base/thread.h"

#include <optional>

namespace base {

Thread::Thread() : started_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Thread::~Thread() = default;

bool Thread::Start(Runnable* runnable) {
  if (!runnable) return false;
  handle_.reset();
  id_ = 0;
  // The event is a manual-reset one and stays set after an earlier Start, so without this the wait
  // below would return at once.
  if (started_) ::ResetEvent(started_.get());
  runnable_ = runnable;
  handle_.reset(::CreateThread(nullptr, 0, ThreadProc, this, 0, &id_));
  if (!handle_) {
    id_ = 0;
    return false;
  }
  if (started_) ::WaitForSingleObject(started_.get(), INFINITE);
  return true;
}

DWORD WINAPI Thread::ThreadProc(void* param) {
  auto* self = static_cast<Thread*>(param);
  // Copied before the event is set, because Start may then return and the owner may reuse or
  // destroy the Thread; nothing after the signal touches self.
  Runnable* runnable = self->runnable_;
  if (self->started_) ::SetEvent(self->started_.get());
  runnable->Run();
  return 0;
}

bool Thread::IsRunning() const {
  // A wait of zero only asks: a time-out means the thread has not ended.
  return handle_ && ::WaitForSingleObject(handle_.get(), 0) == WAIT_TIMEOUT;
}

bool Thread::Wait(DWORD milliseconds) const {
  if (!IsRunning()) return true;
  return ::WaitForSingleObject(handle_.get(), milliseconds) == WAIT_OBJECT_0;
}

bool Thread::Join() {
  if (!IsRunning()) return true;
  HANDLE handle = handle_.get();
  // A WM_QUIT taken off the queue while waiting must not be lost, or the
  // program's loop would never end: it is posted again after the wait.
  std::optional<WPARAM> quit;
  bool ended = false;
  for (;;) {
    DWORD wait =
        ::MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (wait == WAIT_OBJECT_0) {
      ended = true;
      break;
    }
    // Anything but "a message is waiting" is a failed wait here, and Join returns false.
    if (wait != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    bool signalled = false;
    // The message is only looked at first, since its window decides whether the Unicode or the
    // ANSI functions must fetch and dispatch it.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      bool unicode = !msg.hwnd || ::IsWindowUnicode(msg.hwnd);
      BOOL got = unicode ? ::GetMessageW(&msg, nullptr, 0, 0) : ::GetMessageA(&msg, nullptr, 0, 0);
      if (got == 0) {
        quit = msg.wParam;
      } else if (got != -1) {
        ::TranslateMessage(&msg);
        if (unicode)
          ::DispatchMessageW(&msg);
        else
          ::DispatchMessageA(&msg);
      }
      // Checked after each message, so a steady stream of them cannot hold up the return.
      if (::WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) {
        signalled = true;
        break;
      }
    }
    if (signalled) {
      ended = true;
      break;
    }
  }
  // Posting it inside the loop would only make the loop fetch it again.
  if (quit) ::PostQuitMessage(static_cast<int>(*quit));
  return ended;
}

}  // namespace base
