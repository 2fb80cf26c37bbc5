// What the button and combo skins share: a subclass whose data is a
// HoverRecord, the hover tracking that repaints on entering and leaving, and
// the control's own text.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "ui/skin/skin_records.h"

namespace skin {

// The record of the subclass procedure on the window, or null.
HoverRecord* HoverRecordOf(HWND window, SUBCLASSPROC proc);
// Replaces the skin of that procedure with a new one; the record notes
// whether the current theme paints hover differently at all.
bool InstallHoverSkin(HWND window, SUBCLASSPROC proc);
void RemoveHoverSkin(HWND window, SUBCLASSPROC proc);
// WM_MOUSEMOVE and WM_MOUSELEAVE: repaints when the hover state changes.
void TrackHover(HWND window, UINT msg, HoverRecord& record);

std::wstring WindowTextOf(HWND window);

}  // namespace skin
