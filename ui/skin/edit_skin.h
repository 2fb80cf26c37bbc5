// The skin of edit-like controls (edit fields, list boxes, list views, tree
// views, rich edits, hot-key fields): a border in the theme's Edit colours,
// and for the controls that keep colours of their own, those colours.
#pragma once

#include <windows.h>

namespace skin {

// The kind of edit-like control for the class, or -1 for other classes.
int EditKindOfClass(HWND control);

// Replaces an existing edit skin; false when the subclass cannot be
// installed (the control then keeps its system colours).
bool InstallEditSkin(HWND control, int kind);
// Gives list views, tree views and rich edits their system colours back.
void RemoveEditSkin(HWND control);
bool HasEditSkin(HWND control);

int EditPaintState(HWND control);

}  // namespace skin
