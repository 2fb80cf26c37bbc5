// Locale-independent string functions shared across the program.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/text/byte_array.h"

// Lower-cases with the invariant locale and linguistic casing; false when the
// platform maps nothing.
bool ToLowerInvariant(const std::wstring& text, std::wstring& lower);
// The same for UTF-8 bytes, which are converted first.
bool ToLowerInvariant(const char* utf8, size_t length, std::wstring& lower);

// Three-way comparison of two whole texts with the invariant locale, blind to
// diacritics; the caller adds flags such as NORM_IGNORECASE. 0 when equal, -1
// when the first sorts first, else 1 (also when the comparison fails).
int CompareTextPrefix(const wchar_t* first, size_t firstLength, const wchar_t* second,
                      size_t secondLength, unsigned long flags = 0);

// True when the text begins with the prefix under the invariant locale and
// the caller's comparison flags alone.
bool StartsWithText(const std::wstring& text, const std::wstring& prefix, unsigned long flags = 0);

// Compares two zero-terminated texts as if neither held any carriage return
// or line feed; false when either is missing.
bool EqualsIgnoringLineBreaks(const wchar_t* first, const wchar_t* second);

// Cuts the text at every character of the delimiter set, dropping empty pieces.
std::vector<std::wstring> SplitString(const std::wstring& text, const std::wstring& delimiters);

std::wstring JoinStrings(const std::vector<std::wstring>& parts, const std::wstring& separator);

ByteArray StringToBytes(const std::string& bytes);
