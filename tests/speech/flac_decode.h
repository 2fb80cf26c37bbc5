// Decodes a FLAC stream held in memory back to its samples with libFLAC's
// decoder, for checking what the encoder wrote.
#pragma once

#include <cstdint>
#include <vector>

namespace speech_test {

struct DecodedFlac {
  bool ok = false;
  uint32_t sampleRate = 0;
  uint32_t channels = 0;
  uint32_t bitsPerSample = 0;
  std::vector<int16_t> samples;
};

DecodedFlac DecodeFlac(const uint8_t* data, size_t size);

}  // namespace speech_test
