// PROVISIONAL: stands in for the language table, paths, hex and password
// helpers until they land; replaced by calls to them.
#include "foundation/settings/options_system.h"

#include <windows.h>

namespace settings {

bool OptionsFilePath(std::wstring& path) {
  wchar_t module[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, module, MAX_PATH);
  path = module;
  path.resize(path.find_last_of(L'\\'));
  path += L"\\Data";
  ::CreateDirectoryW(path.c_str(), nullptr);
  path += L"\\Options.json";
  return true;
}

bool PathExists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring LanguageName(int id) {
  if (id == 17) return L"English";
  if (id == 46) return L"Russian";
  if (id == 23) return L"German";
  return L"Unknown";
}

bool IsLanguageId(int id) { return id >= 2 && id <= 73; }

int SystemUiLanguage() { return 17; }

void DefaultDetectionPair(int& first, int& second) {
  first = 17;
  second = 46;
}

bool DecodeHex(const std::wstring& text, void* bytes, size_t count) {
  if (text.size() != count * 2) return false;
  auto digit = [](wchar_t c) -> int {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
  };
  uint8_t* out = static_cast<uint8_t*>(bytes);
  for (size_t i = 0; i < count; ++i) {
    int high = digit(text[2 * i]), low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

std::wstring EncodeUpperHex(const void* bytes, size_t count) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text;
  const uint8_t* in = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[in[i] >> 4];
    text += kDigits[in[i] & 15];
  }
  return text;
}

std::wstring DecodeStoredPassword(const std::wstring& stored) { return stored; }
std::wstring EncodeStoredPassword(const std::wstring& password) { return password; }

}  // namespace settings
