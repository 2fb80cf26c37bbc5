// How the exceptions page shows an entry in its two columns: an empty part
// stands for every program or every window, and reads back as empty.
#pragma once

#include <string>

#include "foundation/settings/exception_list.h"

namespace windows {

constexpr wchar_t kAllProgramsText[] = L"* All Programs *";
constexpr wchar_t kAllWindowsText[] = L"* All Windows *";

struct ExceptionRowTexts {
  std::wstring program;
  std::wstring windowClass;
};

ExceptionRowTexts ExceptionToRow(const ExceptionEntry& entry);
// Only the placeholders themselves, exactly, become empty parts.
ExceptionEntry ExceptionFromRow(const ExceptionRowTexts& row);

}  // namespace windows
