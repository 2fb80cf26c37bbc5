// Waiting on the test thread while its windows keep answering.
#pragma once

#include <windows.h>

#include <functional>

namespace testing_support {

// Dispatches this thread's messages until the condition holds; false when it
// still does not after a generous limit (so a fault fails instead of hanging).
bool PumpUntil(const std::function<bool()>& done);
// Dispatches until WM_QUIT is taken off the queue; false after the limit.
bool PumpUntilQuit(WPARAM& exitCode);
// Dispatches what is queued now.
void PumpPending();

}  // namespace testing_support
