// Owned, resizable bytes: file contents, web bodies, digests, compressed data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using ByteArray = std::vector<uint8_t>;

// Sizes the array to the length and copies the bytes in; true also for an
// empty buffer.
bool CopyBytesToArray(const void* buffer, size_t length, ByteArray& out);

// Gives back spare capacity so that the array holds exactly its bytes.
inline void TrimByteArray(ByteArray& bytes) { bytes.shrink_to_fit(); }
