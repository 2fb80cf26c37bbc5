/*
 * Feeds whole files held in memory to audio::DecodeAudio and checks the PCM that comes out. The
 * inputs are an MP3 tone, a WAVE file built by hand and several byte strings that must be refused.
 * Pointer and length are passed separately, so zero bytes inside the data do not cut it short.
 */
#include "platform/audio/audio_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/platform/audio/audio_fixture.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(AudioDecoderTest, DecodesMp3IntoPcmOfTheToneLength) {
  const std::string mp3 = audio_testing::ReadToneMp3();
  ASSERT_FALSE(mp3.empty());
  audio::PcmAudio pcm;
  ASSERT_TRUE(audio::DecodeAudio(Bytes(mp3), mp3.size(), pcm));
  EXPECT_EQ(22050u, pcm.format.sampleRate);
  EXPECT_EQ(1, pcm.format.channels);
  EXPECT_EQ(16, pcm.format.bitsPerSample);
  // 0.3 s of tone, give or take the encoder's padding frames.
  const double seconds = double(pcm.samples.size()) / pcm.format.BytesPerSecond();
  EXPECT_GT(seconds, 0.25);
  EXPECT_LT(seconds, 0.45);
  // A real tone, not silence: the loudest sample is near the encoded level.
  int peak = 0;
  // Samples are 16 bits wide, so the walk takes two bytes at a time. The i + 1 bound keeps a
  // trailing odd byte from being read past the end, and memcpy needs no alignment.
  for (size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
    int16_t sample;
    std::memcpy(&sample, &pcm.samples[i], 2);
    peak = std::max(peak, std::abs(int(sample)));
  }
  EXPECT_GT(peak, 4000);
}

TEST(AudioDecoderTest, ReadsPcmWaveDirectly) {
  // The explicit length keeps the zero bytes. Read as little-endian stereo, this is two frames: 1,
  // 2 and 3, 4.
  const std::string samples("\x01\x00\x02\x00\x03\x00\x04\x00", 8);
  const std::string wave = audio_testing::MakeWave(8000, 2, 16, samples);
  audio::PcmAudio pcm;
  ASSERT_TRUE(audio::DecodeAudio(Bytes(wave), wave.size(), pcm));
  EXPECT_EQ(8000u, pcm.format.sampleRate);
  EXPECT_EQ(2, pcm.format.channels);
  EXPECT_EQ(std::string(pcm.samples.begin(), pcm.samples.end()), samples);
}

TEST(AudioDecoderTest, RefusesWhatIsNoAudio) {
  const std::string cases[] = {
      "", "<html><body>Too many requests</body></html>",
      std::string("RIFF\x10\x00\x00\x00WAVEfmt ", 20),  // cut short
      audio_testing::MakeWave(8000, 1, 16, ""),         // no samples
  };
  for (const std::string& bytes : cases) {
    audio::PcmAudio pcm;
    EXPECT_FALSE(audio::DecodeAudio(Bytes(bytes), bytes.size(), pcm)) << bytes;
  }
}

}  // namespace
