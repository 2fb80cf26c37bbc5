// Icons of the program's resources and of icon files, and modifier keys.
#pragma once

#include <windows.h>

#include <string>

// The program's icon resource at size by size pixels. The handle is shared
// by the system and must never be destroyed.
HICON LoadIconById(int resourceId, int size);
// An icon file at 16 by 16 pixels; the caller destroys it.
HICON LoadIconFromFile(const std::wstring& path);

bool IsCtrlDown();
bool IsShiftDown();
