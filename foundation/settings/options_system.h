// What the settings take from the rest of the foundation: the data folder
// and the records they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace settings {

std::wstring DecodeStoredPassword(const std::wstring& stored);
std::wstring EncodeStoredPassword(const std::wstring& password);

}  // namespace settings
