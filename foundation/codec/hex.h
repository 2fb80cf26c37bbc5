// Hexadecimal text of bytes, in both cases, and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/json/value.h"
#include "foundation/text/byte_array.h"

// Two digits per byte, high nibble first.
std::wstring BytesToUpperHex(const uint8_t* bytes, size_t count);
// The upper-case text as a JSON string, as window placements and the stored
// proxy password are kept.
std::unique_ptr<json::String> BytesToUpperHexString(const uint8_t* bytes, size_t count);
std::wstring BytesToLowerHex(const uint8_t* bytes, size_t count);
std::wstring BytesToLowerHex(const ByteArray& bytes);

// Decodes pairs of digits (either case) into the buffer, whose capacity comes
// in through count and the number of bytes written goes out. False for an
// empty text, a missing buffer or count, too little room, or at the first
// character that is not a digit (also an odd last digit); the bytes decoded
// before it stay written and counted.
bool HexToBytes(const std::wstring& text, uint8_t* buffer, size_t* count);
// The same into an array that ends up holding exactly the decoded bytes.
bool HexToBytes(const std::wstring& text, ByteArray& bytes);
