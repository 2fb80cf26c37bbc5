/*
 * Opens registry keys and reads string values with two queries, the first for type and size, the
 * second for the data. The text is built in a local string, so the caller's value stays unchanged
 * on failure.
 */
#include "foundation/system/registry.h"

#include <vector>

bool OpenRegistryKey(HKEY root, const wchar_t* subKey, REGSAM access, platform::RegKey& key) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(root, subKey, 0, access, &opened) != ERROR_SUCCESS) return false;
  key.reset(opened);
  return true;
}

bool ReadRegistryString(HKEY key, const wchar_t* name, std::wstring& value, size_t maxChars) {
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  // Room for a terminating zero the stored data may lack.
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  // The spare element is offered too: a value of 10 bytes gets 6 elements, or 12 bytes.
  DWORD read = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &read) != ERROR_SUCCESS)
    return false;
  // The value may have been replaced between the two queries, so its type is checked again.
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  size_t length = read / sizeof(wchar_t);
  if (length > buffer.size()) length = buffer.size();
  std::wstring text(buffer.data(), length);
  // Cutting at the first zero drops the stored terminator, so "abc" stored as 4 characters counts
  // as 3 against maxChars.
  size_t zero = text.find(L'\0');
  if (zero != std::wstring::npos) text.resize(zero);
  if (text.size() > maxChars) return false;
  value = std::move(text);
  return true;
}

bool ReadRegistryString(HKEY root, const wchar_t* subKey, const wchar_t* name, std::wstring& value,
                        size_t maxChars) {
  platform::RegKey key;
  return OpenRegistryKey(root, subKey, KEY_READ, key) &&
         ReadRegistryString(key.get(), name, value, maxChars);
}
