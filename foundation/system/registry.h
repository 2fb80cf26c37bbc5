// Reading string values from the registry.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "platform/win/unique_handle.h"

bool OpenRegistryKey(HKEY root, const wchar_t* subKey, REGSAM access, platform::RegKey& key);

// A string value (REG_SZ or REG_EXPAND_SZ, not expanded) of at most maxChars
// characters; the name may be null for the default value. False for a
// missing value, another type or a longer text.
bool ReadRegistryString(HKEY key, const wchar_t* name, std::wstring& value,
                        size_t maxChars = MAX_PATH);
bool ReadRegistryString(HKEY root, const wchar_t* subKey, const wchar_t* name, std::wstring& value,
                        size_t maxChars = MAX_PATH);
