// Numbers that the options pages read from the texts of their controls.
#pragma once

#include <string>

namespace windows {

// The unsigned number at the start of the text; 0 when it does not start
// with a digit. Digits are read without wrapping: a number past the limit
// gives the limit.
unsigned ParseLeadingNumber(const std::wstring& text, unsigned limit);

}  // namespace windows
