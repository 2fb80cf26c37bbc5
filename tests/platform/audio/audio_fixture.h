// The audio files the audio tests play: a short MP3 tone made with lame, and
// PCM WAVE files built in memory.
#pragma once

#include <cstdint>
#include <string>

namespace audio_testing {

// fixtures/tone.mp3: 0.3 s of a 440 Hz sine, 22050 Hz mono, 32 kbit/s.
std::string ReadToneMp3();

// A PCM WAVE file of the given samples.
std::string MakeWave(uint32_t rate, uint16_t channels, uint16_t bits, const std::string& samples);

}  // namespace audio_testing
