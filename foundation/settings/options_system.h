// What the settings take from the rest of the foundation: the language
// table, the data folder, hexadecimal text, and the records they hold.
#pragma once

#include <string>

#include "foundation/settings/options.h"

namespace json {
class Object;
class Value;
}  // namespace json

bool GetOptionsFilePath(std::wstring& path);
