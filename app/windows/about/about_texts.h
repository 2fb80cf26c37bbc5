// The texts of the about window that do not need the window: the credits and
// the version line for the update server's answer.
#pragma once

#include <string>

namespace windows {

// The translators of the language packs found in the folder (none when it
// does not exist), then the notices of the libraries the program uses.
std::wstring BuildCreditsText(const std::wstring& localesFolder);

// The line for the server's version text against the program's version: a
// link to the download when they differ, "up to date" when they match, and
// "not available" for no answer or one too long to be a version.
std::wstring FormatVersionLine(const std::wstring& answer, const std::wstring& programVersion);

}  // namespace windows
