// The stored form of the proxy password in the settings file: protected for
// the logged-on user by the system and written as hexadecimal text.
#pragma once

#include <string>

#include "foundation/text/byte_array.h"

// Empty for an empty password or when the system refuses to protect it.
std::wstring EncodeStoredPassword(const std::wstring& password);

// The password of a stored value. Values written by older versions, which
// only masked the text, still read back; a protected value that this account
// cannot unprotect gives an empty password. A value that is not hexadecimal
// text is the password itself.
std::wstring DecodeStoredPassword(const std::wstring& stored);

// The value to write for the password, given the value read from the file
// (empty when none was): the password protected afresh. A set password is
// never lost: when the system refuses to protect it, or when the password is
// empty because the value read could not be unprotected on this account, the
// value read stays. Only a readable password that was emptied writes empty.
std::wstring StoredPasswordForSave(const std::wstring& password, const std::wstring& storedBefore);

// Tests: stands in for the system's protection (nullptr puts it back).
using PasswordProtector = bool (*)(const std::string& utf8, ByteArray& out);
void SetPasswordProtectorForTesting(PasswordProtector protector);

// The older mask; applying it twice gives the bytes back.
void ApplyLegacyPasswordMask(ByteArray& bytes);

// Other secrets of the settings (the user's OCR key) are stored in the same
// protected form through EncodeStoredPassword. Older files hold them in the
// clear, so a value that is not protected data is the secret itself; one
// protected for another account gives an empty text.
std::wstring DecodeStoredSecret(const std::wstring& stored);
