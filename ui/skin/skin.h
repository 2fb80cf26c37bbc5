// Skinning: standard controls of the program's windows and dialogs painted
// in the current colour theme through window subclasses (id 100), without
// owner-drawn styles.
#pragma once

#include <windows.h>

namespace skin {

// Skins the window itself and each direct child of a known class, nested
// dialogs included; a second call replaces the first one's subclasses, so
// it is also the way to follow a theme change. False when the window does
// not exist.
bool ApplySkin(HWND window);
// Takes the skin's subclasses away again. False when the window does not
// exist.
bool RemoveSkin(HWND window);

}  // namespace skin
