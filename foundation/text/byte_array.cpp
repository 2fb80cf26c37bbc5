/*
 * Replaces an array's contents with a copy of raw bytes, reporting a failed allocation as false.
 */
#include "foundation/text/byte_array.h"

#include <cstring>
#include <new>

bool CopyBytesToArray(const void* buffer, size_t length, ByteArray& out) {
  out.clear();
  // Tested before the pointer, so null with length zero succeeds.
  if (length == 0) return true;
  if (buffer == nullptr) return false;
  try {
    out.resize(length);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::memcpy(out.data(), buffer, length);
  return true;
}
