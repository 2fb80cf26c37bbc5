// PROVISIONAL: stands in for the language table, paths, hex and password
// helpers until they land; replaced by calls to them.
#include "foundation/settings/options_system.h"

#include <windows.h>

namespace settings {

std::wstring DecodeStoredPassword(const std::wstring& stored) { return stored; }
std::wstring EncodeStoredPassword(const std::wstring& password) { return password; }

}  // namespace settings
