// The 16x16 icon of an offline dictionary service.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/service_registry/service_info.h"

// The cached icon of the id when it exists; else the dictionary's image (may
// be empty) turned into an icon and cached; else the program's dictionary
// icon. The caller owns the handle.
HICON LoadOfflineDictionaryIcon(ServiceId id, const std::wstring& image_path);
