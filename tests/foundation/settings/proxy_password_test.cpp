/*
 * Checks the text form in which a proxy password is stored, and the defaults of a new proxy
 * record. Encoding protects the password and writes the result as hexadecimal digits. Decoding
 * tells three forms apart: protected data, older masked bytes, and text that is not hexadecimal
 * and is the password itself. Protected data that cannot be opened must give an empty password,
 * not be taken for one of the other forms.
 */
#include "foundation/settings/proxy_password.h"

#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include "foundation/codec/hex.h"
#include "foundation/settings/proxy_settings.h"
#include "foundation/text/encoding.h"

namespace {

TEST(ProxySettings, NewRecordIsNoProxyOnPort80) {
  ProxySettings settings;
  EXPECT_EQ(kProxyNone, settings.mode);
  EXPECT_EQ(80, settings.port);
  EXPECT_EQ(0, settings.scheme);
  EXPECT_TRUE(settings.host.empty() && settings.user.empty() && settings.password.empty());
}

TEST(ProxyPassword, RoundTripThroughProtectedUpperHex) {
  for (const std::wstring password :
       {L"secret", L"p\u00e4ss w\u00f6rd \u043f\u0430\u0440\u043e\u043b\u044c", L"x"}) {
    const std::wstring stored = EncodeStoredPassword(password);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(std::wstring::npos, stored.find_first_not_of(L"0123456789ABCDEF")) << stored;
    EXPECT_EQ(std::wstring::npos, stored.find(password));
    EXPECT_EQ(password, DecodeStoredPassword(stored));
    // Either case of digits reads back.
    std::wstring lower = stored;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
    EXPECT_EQ(password, DecodeStoredPassword(lower));
  }
  EXPECT_EQ(L"", EncodeStoredPassword(L""));
  EXPECT_EQ(L"", DecodeStoredPassword(L""));
}

TEST(ProxyPassword, TextThatIsNoHexIsThePassword) {
  // "ABC" has an odd number of digits and "12G4" a letter outside the range, so neither can be
  // bytes in hexadecimal.
  for (const wchar_t* stored : {L"plain password", L"ABC", L"12G4", L"hunter2"})
    EXPECT_EQ(stored, DecodeStoredPassword(stored));
}

TEST(ProxyPassword, OlderMaskedFormStillReads) {
  std::string utf8 = ToUtf8(L"old p\u00e4ssword");
  ByteArray bytes(utf8.begin(), utf8.end());
  ApplyLegacyPasswordMask(bytes);
  // Makes sure that the mask changed the bytes, or the decoding below would prove nothing.
  EXPECT_NE(ByteArray(utf8.begin(), utf8.end()), bytes);
  EXPECT_EQ(L"old p\u00e4ssword",
            DecodeStoredPassword(BytesToUpperHex(bytes.data(), bytes.size())));
}

// Data protected where this account cannot unprotect it (another user, another
// machine) stands in here as data protected with extra entropy, and as data
// whose end was damaged.
TEST(ProxyPassword, ForeignProtectedDataGivesNoPassword) {
  std::string secret = "foreign secret";
  DATA_BLOB input = {static_cast<DWORD>(secret.size()), reinterpret_cast<BYTE*>(secret.data())};
  char entropyBytes[] = "another key";
  // The size counts the closing zero of the array, 12 bytes in all. Any entropy will do, as
  // decoding does not supply it.
  DATA_BLOB entropy = {sizeof(entropyBytes), reinterpret_cast<BYTE*>(entropyBytes)};
  DATA_BLOB output = {};
  ASSERT_TRUE(::CryptProtectData(&input, nullptr, &entropy, nullptr, nullptr,
                                 CRYPTPROTECT_UI_FORBIDDEN, &output));
  // The bytes are copied first because the system's buffer must be released with LocalFree.
  ByteArray blob(output.pbData, output.pbData + output.cbData);
  ::LocalFree(output.pbData);
  EXPECT_EQ(L"", DecodeStoredPassword(BytesToUpperHex(blob.data(), blob.size())));

  std::wstring stored = EncodeStoredPassword(L"mine");
  ByteArray damaged;
  ASSERT_TRUE(HexToBytes(stored, damaged));
  // Inverting the last two bytes leaves the start of the data intact.
  damaged.back() ^= 0xFF;
  damaged[damaged.size() - 2] ^= 0xFF;
  EXPECT_EQ(L"", DecodeStoredPassword(BytesToUpperHex(damaged.data(), damaged.size())));
}

}  // namespace
