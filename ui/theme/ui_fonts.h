// The three fonts shared by every window of the program. They are made with
// the first theme and live until the process ends, so windows may keep their
// handles across theme changes.
#pragma once

#include <windows.h>

#include <string>

namespace theme {

// Creates the fonts once; later calls do nothing.
void CreateUiFonts();

// "MS Shell Dlg 2", 8 points.
HFONT GetDialogFont();
// 9 points, ClearType, the face that ChooseUiFontFace picks on this system.
HFONT GetUiFont();
// The system's caption font with ClearType quality.
HFONT GetCaptionFont();

using FontFamilyTest = bool (*)(const wchar_t* face);
// The first of the preferred interface faces for which the test finds a
// family, else "Tahoma".
std::wstring ChooseUiFontFace(FontFamilyTest hasFamily);
// Whether the screen has a font family of the face, in any character set.
bool ScreenHasFontFamily(const wchar_t* face);

}  // namespace theme
