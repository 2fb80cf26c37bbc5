// A modal information window captioned "Verbalynx" with the program's small
// icon: the notices whose texts hold addresses the user may want to open.
#pragma once

#include <windows.h>

#include <string>

namespace windows {

// Shows the notice owned by the window (none: the active window); returns
// when the user closed it.
void ShowInfoNotice(HWND owner, const std::wstring& text);

}  // namespace windows
