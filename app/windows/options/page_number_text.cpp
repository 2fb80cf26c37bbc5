/*
 * Turns leading decimal digits into a number capped at a limit.
 */
#include "app/windows/options/page_number_text.h"

namespace windows {

unsigned ParseLeadingNumber(const std::wstring& text, unsigned limit) {
  unsigned value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') break;
    const unsigned digit = static_cast<unsigned>(c - L'0');
    // With limit 255 and value 25, digit 6 gives 25 > (255 - 6) / 10 = 24, so 255 is returned
    // before anything can wrap.
    if (digit > limit || value > (limit - digit) / 10) return limit;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace windows
