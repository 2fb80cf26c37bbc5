// Turns an encoded audio file held in memory into PCM: WAVE files with PCM
// samples directly, everything else (MP3 above all) through the system's
// Media Foundation decoders; MP3 through the ACM codec first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/audio/pcm_audio.h"

namespace audio {

// False when the bytes are no audio the system can decode, or hold no samples.
bool DecodeAudio(const uint8_t* data, size_t size, PcmAudio& out);

// The PCM samples of a RIFF WAVE file; false for any other file or encoding.
bool ReadPcmWave(const uint8_t* data, size_t size, PcmAudio& out);

// A MIME type for the decoders, guessed from the first bytes; empty when
// they say nothing.
const wchar_t* SniffContentType(const uint8_t* data, size_t size);

}  // namespace audio
