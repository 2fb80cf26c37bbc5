// Fills the "%s" places of a language-pack text. Pack texts come from files
// anyone can write, so they never reach a printf-style format: each "%s"
// takes the next value, and every other "%" stands for itself.
#pragma once

#include <initializer_list>
#include <string>

std::wstring FormatLocalizedText(const std::wstring& pattern,
                                 std::initializer_list<std::wstring> values);
