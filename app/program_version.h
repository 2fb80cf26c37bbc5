// The program's name and version as the update server and the windows see
// them.
#pragma once

namespace app {

constexpr wchar_t kProductName[] = L"Verbalynx";
// Major, minor and patch joined by points; set by the build.
constexpr wchar_t kProgramVersion[] = VERBALYNX_VERSION_TEXT;

}  // namespace app
