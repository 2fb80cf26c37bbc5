/*
 * Supplies the audio tests with bytes: one function reads the stored MP3, the other writes a
 * 44-byte RIFF header field by field in little-endian order and appends the samples.
 */
#include "tests/platform/audio/audio_fixture.h"

#include <gtest/gtest.h>

#include "tests/support/test_paths.h"

namespace audio_testing {
namespace {

void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xff));
  out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

std::string ReadToneMp3() {
  std::string bytes;
  EXPECT_TRUE(testing_support::ReadFileBytes(
      testing_support::SourceFolder() + L"\\tests\\platform\\audio\\fixtures\\tone.mp3", bytes));
  return bytes;
}

std::string MakeWave(uint32_t rate, uint16_t channels, uint16_t bits, const std::string& samples) {
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  Put32(out, static_cast<uint32_t>(36 + samples.size()));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second: 8000 Hz, 2 channels and 16 bits give 8000 * 2 * 2 = 32000.
  Put32(out, rate * channels * (bits / 8));
  Put16(out, static_cast<uint16_t>(channels * (bits / 8)));
  Put16(out, bits);
  out += "data";
  Put32(out, static_cast<uint32_t>(samples.size()));
  return out + samples;
}

}  // namespace audio_testing
