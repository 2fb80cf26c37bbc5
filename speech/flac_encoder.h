// Turns 16 kHz mono PCM chunks into the FLAC byte stream that the
// recognition service takes, through libFLAC's stream encoder.
#pragma once

#include <FLAC/stream_encoder.h>

#include <cstdint>
#include <string>

#include "speech/audio_chunk.h"

namespace audio {

class FlacEncoder {
 public:
  static constexpr uint32_t kSampleRate = 16000;

  FlacEncoder();
  FlacEncoder(const FlacEncoder&) = delete;
  FlacEncoder& operator=(const FlacEncoder&) = delete;
  ~FlacEncoder();

  // The stream is set up on the first call.
  void Encode(const AudioChunk& chunk);
  // Writes the last frames; a stream that was never set up writes nothing.
  void Finish();
  // Everything written since the last take, joined; false when nothing was.
  bool TakeOutput(AudioChunk& out);
  static std::wstring ContentType();
  void Clear();

 private:
  friend struct FlacWriter;
  void Configure();

  AudioChunkList output_;
  FLAC__StreamEncoder* encoder_ = nullptr;
  bool initialised_ = false;
};

}  // namespace audio
