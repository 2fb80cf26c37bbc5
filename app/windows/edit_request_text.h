// The text of a rich edit's translate, look-up or listen request: its
// selection, else its whole text, trimmed, with the edit's language.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/languages/language_table.h"

namespace windows {

// The edit comes as the address a posted request carries; false when no such
// edit exists (any more).
bool ReadEditRequestText(WPARAM edit, std::wstring& text, LanguageId& language);

}  // namespace windows
