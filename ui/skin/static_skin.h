// The skin of etched "Static" lines and of "SysLink" controls.
#pragma once

#include <windows.h>

namespace skin {

// For statics of the etched types: a line in the theme's group-box colours.
bool InstallEtchedSkin(HWND etched);
void RemoveEtchedSkin(HWND etched);
bool HasEtchedSkin(HWND etched);

// Links that take the text colour that the parent hands out for statics.
bool InstallLinkSkin(HWND link);
void RemoveLinkSkin(HWND link);
bool HasLinkSkin(HWND link);

}  // namespace skin
