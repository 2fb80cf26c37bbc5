// The colours of the popups. With the built-in theme the user's own popup
// colours from the settings apply; a theme file brings its own window colours.
#pragma once

#include <windows.h>

namespace windows {

void GetPopupColors(COLORREF& back, COLORREF& caption, COLORREF& frame, COLORREF& text);

}  // namespace windows
