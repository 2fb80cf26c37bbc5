// Saving and restoring where a top-level window stands, and keeping windows
// inside the work area of their monitor.
#pragma once

#include <windows.h>

// Set in a stored placement's flags when the window was always on top; the
// platform itself never reports this bit.
constexpr UINT kPlacementTopmostFlag = 0x10;

// Reads the placement for storing: a minimized window is stored as shown so
// that it comes back on screen, and a topmost one carries exactly
// kPlacementTopmostFlag as its flags.
bool SaveWindowPlacement(HWND window, WINDOWPLACEMENT& placement);

// Applies a stored placement. None: false. A record of the wrong length is
// taken as absent and the window is centred instead (false). A maximized
// record only maximizes the window and leaves its normal rectangle alone.
bool RestoreWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);

// Moves the point so that the window, at its present size, lies inside the
// work area of the monitor nearest the point; a window larger than the work
// area ends at its left or top edge. False (point unchanged) when the window
// or the monitor cannot be read.
bool FitToWorkArea(HWND window, int& x, int& y);

// Clamps the point as FitToWorkArea does and moves the window there without
// resizing or activating it, placed after insertAfter with the extra flags.
bool MoveWindowClamped(HWND window, int x, int y, HWND insertAfter, UINT flags);

// The top-left corner of the window's normal (restored) rectangle.
bool GetNormalWindowPosition(HWND window, POINT& position);
bool GetWindowSize(HWND window, int& width, int& height);
// Resizes without moving, z-order change or activation.
bool SetWindowSize(HWND window, int width, int height);
