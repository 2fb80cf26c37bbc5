// The skin of a window itself: the background colours it hands to its
// children and, while the theme's window style is on, its own border,
// caption, caption buttons and rounded window region.
#pragma once

#include <windows.h>

#include "ui/skin/skin_records.h"

namespace skin {

// Replaces an existing frame skin; false when the subclass cannot be
// installed.
bool InstallFrameSkin(HWND window);
// Takes the region away and repaints the platform's frame.
void RemoveFrameSkin(HWND window);
bool HasFrameSkin(HWND window);
// The record of the window's frame skin, or null.
FrameRecord* FrameRecordOf(HWND window);

// The frame subclass's handling of a message; with handled left false the
// message goes on to the window's own procedure.
LRESULT SkinFrameProc(FrameRecord& record, HWND window, UINT msg, WPARAM wparam, LPARAM lparam,
                      bool& handled);

// The rectangle of a caption button in window coordinates (the window's top
// left is 0, 0), or an empty one when the window has no such button.
RECT CaptionButtonRect(HWND window, int slot);
// The same at another DPI scale than the screen's.
RECT CaptionButtonRect(HWND window, int slot, float scale);

}  // namespace skin
