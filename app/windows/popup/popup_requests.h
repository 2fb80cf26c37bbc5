// How the popups ask the application window for work: whether the worker is
// free, and handing it a task.
#pragma once

#include <windows.h>

#include <memory>

#include "app/worker/task.h"

namespace windows {

// The worker is idle: the request window answered the idle query non-zero.
bool IsRequestWindowIdle(HWND requestWindow);

// Posts the task to the request window, which takes it over; a task that
// cannot be posted is deleted here.
void PostTaskTo(HWND requestWindow, std::unique_ptr<tasks::Task> task);

}  // namespace windows

namespace windows {

// Stops a reading aloud in progress; true when one was stopped.
bool StopReadingAloud();
// Tests stand in for the text player here; nullptr restores it.
using ReadingStopper = bool (*)();
void SetReadingStopperForTesting(ReadingStopper stopper);

}  // namespace windows
