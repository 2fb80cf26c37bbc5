// Decoded audio: interleaved little-endian PCM samples and their format.
#pragma once

#include <cstdint>
#include <vector>

namespace audio {

struct PcmFormat {
  uint32_t sampleRate = 0;
  uint16_t channels = 0;
  uint16_t bitsPerSample = 0;

  uint32_t BlockAlign() const { return channels * (bitsPerSample / 8u); }
  uint32_t BytesPerSecond() const { return sampleRate * BlockAlign(); }
  bool IsValid() const {
    return sampleRate > 0 && channels > 0 && (bitsPerSample == 8 || bitsPerSample == 16);
  }
};

struct PcmAudio {
  PcmFormat format;
  std::vector<uint8_t> samples;
};

}  // namespace audio
