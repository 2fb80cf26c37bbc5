// Moving child windows during a layout pass: no z-order change, no redraw
// (the parent redraws once at the end), no activation.
#pragma once

#include <windows.h>

bool MoveWindowNoRedraw(HWND window, const RECT& rect);
bool MoveWindowEx(HWND window, int x, int y, int width, int height, bool show);
