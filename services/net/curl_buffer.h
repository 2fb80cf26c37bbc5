// A byte buffer for a response body or one queued upload chunk; the read
// position counts the bytes of a chunk already handed to libcurl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CurlBuffer {
 public:
  bool Append(const void* bytes, size_t count);
  // Drops the contents and makes room for capacity bytes.
  bool Reserve(size_t capacity);
  void Clear();

  const uint8_t* data() const { return bytes_.data(); }
  size_t size() const { return bytes_.size(); }
  size_t capacity() const { return bytes_.capacity(); }
  size_t readPosition() const { return read_; }
  size_t remaining() const { return bytes_.size() - read_; }
  // Copies up to count unread bytes out and advances the read position.
  size_t Read(void* out, size_t count);

 private:
  std::vector<uint8_t> bytes_;
  size_t read_ = 0;
};
