// Small helpers over window handles: texts as std::wstring, rectangles of
// children in their parent's coordinates, styles and centring.
#pragma once

#include <windows.h>

#include <string>

namespace wingui {

std::wstring GetText(HWND hwnd);
bool SetText(HWND hwnd, const std::wstring& text);
std::wstring GetWindowClassName(HWND hwnd);
// Class names compared without case: the system reports some classes with
// a case of its own.
bool HasClassName(HWND hwnd, const wchar_t* name);

// The window rectangle of a child in its parent's client coordinates.
RECT GetChildRect(HWND child);
RECT GetClientRect(HWND hwnd);
RECT GetWindowRect(HWND hwnd);

DWORD GetStyle(HWND hwnd);
DWORD GetExStyle(HWND hwnd);
// Removes, then adds style bits; true when the style changed.
bool ModifyStyle(HWND hwnd, DWORD remove, DWORD add);
bool ModifyStyleEx(HWND hwnd, DWORD remove, DWORD add);

// Centres a window on another window (by default its owner or parent); an
// invisible or minimized window counts as none, and then the window is
// centred in the work area of its monitor.
bool CenterWindow(HWND hwnd, HWND center = nullptr);

}  // namespace wingui
