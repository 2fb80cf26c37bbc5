/*
 * Builds the text in one pass over the pattern, so a "%s" inside an inserted value is never
 * filled.
 */
#include "foundation/locale/localized_format.h"

std::wstring FormatLocalizedText(const std::wstring& pattern,
                                 std::initializer_list<std::wstring> values) {
  std::wstring result;
  result.reserve(pattern.size());
  auto next = values.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A "%s" with no value left stays as written.
    if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L's' &&
        next != values.end()) {
      result += *next++;
      // Moves onto the "s"; the loop's own step then passes it.
      ++i;
    } else {
      result += pattern[i];
    }
  }
  return result;
}
