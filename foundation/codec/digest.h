// MD5 digests and random numbers from the platform's cryptographic provider.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/byte_array.h"

// The 16-byte MD5 digest of the bytes; false (and an empty digest) when the
// provider fails or hands back a value of another length.
bool Md5Digest(const uint8_t* bytes, size_t count, ByteArray& digest);
bool Md5Digest(const ByteArray& bytes, ByteArray& digest);

// 64 random bits; the tick count when the provider cannot give any.
uint64_t RandomUInt64();
