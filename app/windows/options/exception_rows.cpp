/*
 * Swaps empty parts for placeholder texts and back, each part on its own, so an entry keeps its
 * meaning through the list's columns.
 */
#include "app/windows/options/exception_rows.h"

namespace windows {

ExceptionRowTexts ExceptionToRow(const ExceptionEntry& entry) {
  return {entry.program.empty() ? kAllProgramsText : entry.program,
          entry.windowClass.empty() ? kAllWindowsText : entry.windowClass};
}

ExceptionEntry ExceptionFromRow(const ExceptionRowTexts& row) {
  return {row.program == kAllProgramsText ? std::wstring() : row.program,
          row.windowClass == kAllWindowsText ? std::wstring() : row.windowClass};
}

}  // namespace windows
