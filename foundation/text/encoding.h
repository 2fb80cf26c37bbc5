// Conversions between the program's wide (UTF-16) strings, UTF-8 and the
// platform's code pages. An empty input always gives an empty output and true.
#pragma once

#include <cstddef>
#include <string>

bool WideToUtf8(const wchar_t* text, size_t length, std::string& utf8);
bool WideToUtf8(const std::wstring& text, std::string& utf8);
// The UTF-8 form of the text; empty when the conversion fails.
std::string ToUtf8(const std::wstring& text);

bool MultiByteToWide(const char* bytes, size_t length, unsigned codePage, std::wstring& text);
bool Utf8ToWide(const char* utf8, size_t length, std::wstring& text);
bool Utf8ToWide(const std::string& utf8, std::wstring& text);
