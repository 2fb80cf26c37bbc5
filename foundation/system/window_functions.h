// Window tests and placement helpers shared by the capture code and the
// program's windows.
#pragma once

#include <windows.h>

#include <string>

bool GetWindowClassName(HWND window, std::wstring& name);

bool IsTopmost(HWND window);
bool SetTopmost(HWND window, bool on);
// Raises a child control above its siblings.
bool MoveToTopOfZOrder(HWND window);

// The focus window of the foreground thread, or null.
HWND GetFocusedWindow();

// A window covering the whole primary monitor without a frame, as games and
// presentations show themselves.
bool IsFullScreenWindow(HWND window);

// The smallest visible window under the screen point, looking into the
// children of the top window there (also disabled ones, which
// WindowFromPoint passes over).
HWND DeepChildWindowFromPoint(POINT point);

// The running program's hidden application window, or null.
HWND FindApplicationWindow();
