// The skin of "Button" controls: push buttons, check boxes and group boxes
// painted in the theme's Button colours. Radio buttons are never given it.
#pragma once

#include <windows.h>

namespace skin {

// Replaces an existing button skin; false when the subclass cannot be
// installed (the control then keeps the platform's look).
bool InstallButtonSkin(HWND button);
void RemoveButtonSkin(HWND button);
bool HasButtonSkin(HWND button);

// The theme state that a button of that type shows now (exposed for the
// tests, which cannot move a real mouse).
int ButtonPaintState(HWND button);

}  // namespace skin
