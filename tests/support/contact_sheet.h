// Pictures of windows for a person to look at, written only when
// VERBALYNX_SCREENSHOT_DIR names a folder; no test compares them.
#pragma once

#include <windows.h>

#include <string>

namespace testing_support {

// The folder the pictures go to; empty when none is named.
std::wstring ContactSheetFolder();

// Empties the program's language pack and fills it from "lang.json" of the
// named folder of the shipped "Locales", as the program does at start.
bool LoadShippedLanguagePack(const std::wstring& folder);

// Writes the window as it shows on the screen to "<name>-<dpi>.png" in the
// contact sheet folder; true when there is no folder.
bool SaveContactSheetPicture(HWND window, const std::wstring& name);

}  // namespace testing_support
