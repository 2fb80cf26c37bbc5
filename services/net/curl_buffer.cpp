/*
 * Bytes are added at the end of one vector and taken out through a separate read position; an
 * allocation that fails comes back as false, not as an exception, so libcurl's callbacks can use
 * it.
 */
#include "services/net/curl_buffer.h"

#include <cstring>
#include <new>
#include <stdexcept>

bool CurlBuffer::Append(const void* bytes, size_t count) {
  if (count == 0) return true;
  try {
    // Grows geometrically: a long chunked body must not cost a copy per write.
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), from, from + count);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

bool CurlBuffer::Reserve(size_t capacity) {
  Clear();
  try {
    bytes_.reserve(capacity);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

void CurlBuffer::Clear() {
  bytes_.clear();
  read_ = 0;
}

size_t CurlBuffer::Read(void* out, size_t count) {
  // With 10 bytes held, 8 read and 5 asked for, 2 are copied; the next call returns 0.
  size_t n = count < remaining() ? count : remaining();
  if (n) std::memcpy(out, bytes_.data() + read_, n);
  read_ += n;
  return n;
}
