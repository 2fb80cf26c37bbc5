// What the settings take from the rest of the foundation: the data folder,
// the language table, hexadecimal text and the records they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace settings {

bool OptionsFilePath(std::wstring& path);
bool PathExists(const std::wstring& path);

std::wstring LanguageName(int id);
bool IsLanguageId(int id);
int SystemUiLanguage();
void DefaultDetectionPair(int& first, int& second);

// True only when the text decodes to exactly that many bytes.
bool DecodeHex(const std::wstring& text, void* bytes, size_t count);
std::wstring EncodeUpperHex(const void* bytes, size_t count);

std::wstring DecodeStoredPassword(const std::wstring& stored);
std::wstring EncodeStoredPassword(const std::wstring& password);

}  // namespace settings
