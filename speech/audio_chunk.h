// Microphone audio in flight: a heap buffer of 16-bit mono PCM samples (or
// of encoded bytes), and ordered lists of such buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

class AudioChunk {
 public:
  AudioChunk() = default;
  AudioChunk(const void* bytes, uint32_t size);
  AudioChunk(const AudioChunk& other);
  AudioChunk& operator=(const AudioChunk& other);
  ~AudioChunk() = default;

  // Zero-filled bytes; false when the chunk already holds some.
  bool Allocate(uint32_t size);
  // False when the bytes do not fit at the offset.
  bool CopyIn(uint32_t offset, const void* bytes, uint32_t size);
  void Free();

  uint32_t NumSamples() const { return size_ / 2; }
  // Little-endian, whatever the host.
  int16_t SampleAt(uint32_t index) const;

  const uint8_t* data() const { return data_.get(); }
  uint8_t* data() { return data_.get(); }
  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  uint32_t size_ = 0;
};

using AudioChunkList = std::vector<std::unique_ptr<AudioChunk>>;

// Sizes out to the sum of the chunks and copies them in, in order.
void ConcatChunks(AudioChunk& out, const AudioChunkList& list);
void FreeChunkList(AudioChunkList& list);

}  // namespace audio
