// MP3 through the system's ACM MPEG layer-3 codec ("l3codeca.acm"), which
// every Windows has, unlike the media decoders of some installations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio/pcm_audio.h"

namespace audio {

// The stream's shape, read from its first frame header.
struct Mp3Header {
  int version = 0;  // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
  uint32_t sampleRate = 0;
  uint32_t bitrate = 0;  // kbit/s
  uint16_t channels = 0;
  size_t offset = 0;  // of the first frame
};

// Skips an ID3v2 tag and finds the first frame of layer 3.
bool FindMp3Header(const uint8_t* data, size_t size, Mp3Header& header);

bool DecodeMp3(const uint8_t* data, size_t size, PcmAudio& out);

}  // namespace audio
