// What the skin's subclass procedures share.
#pragma once

#include <windows.h>

#include <string>

namespace skin {

// The window's class name (at most 259 characters); empty when it cannot be
// read.
std::wstring ClassNameOf(HWND window);
// Window class names are case-insensitive, and some systems report a class
// in another case than the one it was created with.
bool ClassNameIs(const std::wstring& className, const wchar_t* name);

// Runs the default processing of a message after which the control would
// paint its own look at once: the control is hidden meanwhile, so the
// platform's look never reaches the screen, and is left for the skin to
// repaint.
LRESULT DefaultWithoutPainting(HWND window, UINT msg, WPARAM wparam, LPARAM lparam);

// Queues a repaint of the non-client area.
void RedrawFrame(HWND window);
// The whole window with its children, painted at once when visible.
void RedrawAll(HWND window);

}  // namespace skin
