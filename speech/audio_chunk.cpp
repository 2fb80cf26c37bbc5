/*
 * Owns audio bytes in buffers that are allocated once, filled by bounds-checked copies and
 * released before reuse. A failed allocation leaves a chunk empty, which the constructors and the
 * assignment show only through its size.
 */
#include "speech/audio_chunk.h"

#include <cstring>
#include <new>

namespace audio {

AudioChunk::AudioChunk(const void* bytes, uint32_t size) {
  if (Allocate(size)) CopyIn(0, bytes, size);
}

AudioChunk::AudioChunk(const AudioChunk& other) : AudioChunk(other.data(), other.size()) {}

AudioChunk& AudioChunk::operator=(const AudioChunk& other) {
  if (this != &other) {
    Free();
    if (Allocate(other.size())) CopyIn(0, other.data(), other.size());
  }
  return *this;
}

bool AudioChunk::Allocate(uint32_t size) {
  if (data_ || size_ != 0) return false;
  if (size == 0) return true;
  data_.reset(new (std::nothrow) uint8_t[size]());
  if (!data_) return false;
  size_ = size;
  return true;
}

bool AudioChunk::CopyIn(uint32_t offset, const void* bytes, uint32_t size) {
  // Subtracting avoids the overflow that offset + size could have. In a 10-byte chunk at offset 8,
  // 3 bytes are refused because only 2 remain.
  if (offset > size_ || size > size_ - offset) return false;
  if (size) std::memcpy(data_.get() + offset, bytes, size);
  return true;
}

void AudioChunk::Free() {
  data_.reset();
  size_ = 0;
}

int16_t AudioChunk::SampleAt(uint32_t index) const {
  // An odd last byte belongs to no sample: 5 bytes hold samples 0 and 1, and index 2 gives 0.
  if (index >= NumSamples()) return 0;
  const uint8_t* at = data_.get() + index * 2;
  return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

void ConcatChunks(AudioChunk& out, const AudioChunkList& list) {
  uint64_t total = 0;
  for (const auto& chunk : list) total += chunk->size();
  // Allocate refuses a chunk in use, so out is emptied first; it must therefore not be in the
  // list.
  out.Free();
  if (total == 0 || total > UINT32_MAX || !out.Allocate(static_cast<uint32_t>(total))) return;
  uint32_t at = 0;
  for (const auto& chunk : list) {
    out.CopyIn(at, chunk->data(), chunk->size());
    at += chunk->size();
  }
}

void FreeChunkList(AudioChunkList& list) { list.clear(); }

}  // namespace audio
