/*
 * Runs the calling thread's Win32 message queue until a condition holds or WM_QUIT arrives, giving
 * up after a fixed limit.
 */
#include "tests/support/message_pump.h"

#include <windows.h>

namespace testing_support {
namespace {
constexpr DWORD kPumpLimitMs = 30000;
}  // namespace

bool PumpUntil(const std::function<bool()>& done) {
  const DWORD start = ::GetTickCount();
  // The wait below ends after 50 ms even without messages, so changes made by other threads are
  // noticed.
  while (!done()) {
    // Unsigned subtraction survives tick wraparound: 0xFFFFFF00 to 0x100 gives 0x200, 512 ms.
    if (::GetTickCount() - start > kPumpLimitMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    PumpPending();
  }
  return true;
}

// On timeout exitCode keeps the caller's value.
bool PumpUntilQuit(WPARAM& exitCode) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start <= kPumpLimitMs) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        exitCode = msg.wParam;
        return true;
      }
      ::DispatchMessageW(&msg);
    }
  }
  return false;
}

void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

}  // namespace testing_support
