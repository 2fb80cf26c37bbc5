// The program's version as the user sees it (the tray icon's tip, the about
// window, the update check).
#pragma once

namespace app {

constexpr wchar_t kProgramName[] = L"Verbalynx";
constexpr wchar_t kProgramVersion[] = L"1.0.0";

}  // namespace app
