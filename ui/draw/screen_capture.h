// A picture of the whole virtual screen, every monitor included.
#pragma once

#include <windows.h>

namespace ui {

using SystemMetricSource = int (*)(int index);

// The virtual screen from the metrics (it starts at negative coordinates
// when monitors lie left of or above the primary one); the primary screen
// alone when the system reports no monitors.
RECT GetVirtualScreenRect(SystemMetricSource metric = nullptr);

// A new bitmap of the virtual screen that the caller owns, with its
// rectangle; null when the rectangle is empty.
HBITMAP CaptureVirtualScreen(RECT& rect);

}  // namespace ui
