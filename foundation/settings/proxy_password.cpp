#include "foundation/settings/proxy_password.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>

#include "foundation/codec/hex.h"
#include "foundation/text/encoding.h"

namespace {

// The key of the older mask, combined with the low byte of the data's length.
constexpr uint8_t kLegacyPasswordKey[8] = {0x5A, 0x3C, 0x96, 0xE1, 0x27, 0xB4, 0x69, 0xD8};

// What the system's protected data begins with for this account: the part
// two fresh blobs have in common, at most the version and provider id that
// lead a blob on Windows. Computed rather than known, since other
// implementations of the call write a format of their own.
constexpr size_t kMaxBlobHeader = 20;

bool Protect(const std::string& utf8, ByteArray& out) {
  DATA_BLOB input = {static_cast<DWORD>(utf8.size()),
                     reinterpret_cast<BYTE*>(const_cast<char*>(utf8.data()))};
  DATA_BLOB output = {};
  if (!::CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output))
    return false;
  out.assign(output.pbData, output.pbData + output.cbData);
  ::LocalFree(output.pbData);
  return true;
}

bool Unprotect(const ByteArray& bytes, std::string& utf8) {
  DATA_BLOB input = {static_cast<DWORD>(bytes.size()), const_cast<BYTE*>(bytes.data())};
  DATA_BLOB output = {};
  if (!::CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &output))
    return false;
  utf8.assign(reinterpret_cast<const char*>(output.pbData), output.cbData);
  ::SecureZeroMemory(output.pbData, output.cbData);
  ::LocalFree(output.pbData);
  return true;
}

PasswordProtector g_protect = &Protect;

const ByteArray& ProtectedBlobHeader() {
  static const ByteArray header = [] {
    ByteArray first, second;
    if (!Protect("a", first) || !Protect("bc", second)) return ByteArray();
    size_t n = 0;
    size_t limit = std::min({first.size(), second.size(), kMaxBlobHeader});
    while (n < limit && first[n] == second[n]) ++n;
    return ByteArray(first.begin(), first.begin() + n);
  }();
  return header;
}

bool LooksProtected(const ByteArray& bytes) {
  const ByteArray& header = ProtectedBlobHeader();
  // Too short a common part says nothing about a value.
  if (header.size() < 4 || bytes.size() <= header.size()) return false;
  return std::equal(header.begin(), header.end(), bytes.begin());
}

}  // namespace

void ApplyLegacyPasswordMask(ByteArray& bytes) {
  const uint8_t lengthByte = static_cast<uint8_t>(bytes.size() & 0xFF);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= kLegacyPasswordKey[i % 8] ^ lengthByte;
}

std::wstring EncodeStoredPassword(const std::wstring& password) {
  if (password.empty()) return {};
  std::string utf8 = ToUtf8(password);
  ByteArray blob;
  bool ok = !utf8.empty() && g_protect(utf8, blob);
  ::SecureZeroMemory(utf8.data(), utf8.size());
  if (!ok) return {};
  return BytesToUpperHex(blob.data(), blob.size());
}

std::wstring DecodeStoredPassword(const std::wstring& stored) {
  if (stored.empty()) return {};
  ByteArray bytes;
  if (!HexToBytes(stored, bytes)) return stored;
  std::string utf8;
  if (!Unprotect(bytes, utf8)) {
    // Protected for another account or machine: nothing to read, and the
    // older decoding would only turn it into a wrong password.
    if (LooksProtected(bytes)) return {};
    ApplyLegacyPasswordMask(bytes);
    utf8.assign(bytes.begin(), bytes.end());
  }
  std::wstring password;
  if (!Utf8ToWide(utf8, password)) password.clear();
  ::SecureZeroMemory(utf8.data(), utf8.size());
  return password;
}

std::wstring DecodeStoredSecret(const std::wstring& stored) {
  ByteArray bytes;
  if (stored.empty() || !HexToBytes(stored, bytes)) return stored;
  std::string utf8;
  if (!Unprotect(bytes, utf8)) return LooksProtected(bytes) ? std::wstring() : stored;
  std::wstring secret;
  if (!Utf8ToWide(utf8, secret)) secret.clear();
  ::SecureZeroMemory(utf8.data(), utf8.size());
  return secret;
}

std::wstring StoredPasswordForSave(const std::wstring& password, const std::wstring& storedBefore) {
  if (password.empty()) return DecodeStoredPassword(storedBefore).empty() ? storedBefore : L"";
  std::wstring stored = EncodeStoredPassword(password);
  return stored.empty() ? storedBefore : stored;
}

void SetPasswordProtectorForTesting(PasswordProtector protector) {
  g_protect = protector ? protector : &Protect;
}
