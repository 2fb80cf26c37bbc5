#include "speech/flac_encoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/speech/fake_recording.h"
#include "tests/speech/flac_decode.h"

namespace {

using audio::AudioChunk;
using audio::FlacEncoder;
using speech_test::DecodeFlac;

AudioChunk ChunkOf(const std::vector<int16_t>& samples) {
  AudioChunk chunk;
  chunk.Allocate(static_cast<uint32_t>(samples.size() * 2));
  for (size_t i = 0; i < samples.size(); ++i) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(samples[i] & 0xff),
                              static_cast<uint8_t>((samples[i] >> 8) & 0xff)};
    chunk.CopyIn(static_cast<uint32_t>(i * 2), bytes, 2);
  }
  return chunk;
}

TEST(AudioChunkTest, AllocatesOnceCopiesInsideAndJoinsLists) {
  AudioChunk chunk;
  ASSERT_TRUE(chunk.Allocate(4));
  EXPECT_EQ(0, chunk.data()[3]);
  EXPECT_FALSE(chunk.Allocate(8));
  EXPECT_EQ(4u, chunk.size());
  const uint8_t bytes[] = {0x34, 0x12, 0xff, 0xff};
  EXPECT_FALSE(chunk.CopyIn(3, bytes, 2));
  EXPECT_FALSE(chunk.CopyIn(5, bytes, 0));
  ASSERT_TRUE(chunk.CopyIn(0, bytes, 4));
  EXPECT_EQ(2u, chunk.NumSamples());
  EXPECT_EQ(0x1234, chunk.SampleAt(0));
  EXPECT_EQ(-1, chunk.SampleAt(1));

  audio::AudioChunkList list;
  list.push_back(std::make_unique<AudioChunk>("ab", 2));
  list.push_back(std::make_unique<AudioChunk>());
  list.push_back(std::make_unique<AudioChunk>("cde", 3));
  AudioChunk joined;
  audio::ConcatChunks(joined, list);
  ASSERT_EQ(5u, joined.size());
  EXPECT_EQ(0, std::memcmp(joined.data(), "abcde", 5));
  audio::FreeChunkList(list);
  EXPECT_TRUE(list.empty());
}

TEST(FlacEncoderTest, ContentTypeNamesTheRate) {
  EXPECT_EQ(L"audio/x-flac; rate=16000", FlacEncoder::ContentType());
}

// Lossless: whatever goes in decodes back sample for sample, as one 16 kHz
// mono 16-bit stream, however the input was cut into chunks.
TEST(FlacEncoderTest, OutputDecodesBackToTheSamePcm) {
  struct Case {
    const char* name;
    std::vector<int16_t> samples;
    size_t chunkSamples;
  };
  const Case cases[] = {
      {"silence of 100 ms", speech_test::Silence(100), 1600},
      {"tone", speech_test::Tone(700, 440, 12000), 1000},
      {"full-scale noise", speech_test::Noise(300, 32767), 333},
      {"tone, noise and silence in odd chunks",
       speech_test::Join({speech_test::Tone(250, 1000, 30000), speech_test::Noise(200, 500),
                          speech_test::Silence(120)}),
       77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlacEncoder encoder;
    std::vector<uint8_t> stream;
    for (size_t at = 0; at < c.samples.size(); at += c.chunkSamples) {
      const size_t n = std::min(c.chunkSamples, c.samples.size() - at);
      encoder.Encode(ChunkOf({c.samples.begin() + at, c.samples.begin() + at + n}));
      AudioChunk out;
      if (encoder.TakeOutput(out)) stream.insert(stream.end(), out.data(), out.data() + out.size());
    }
    encoder.Finish();
    AudioChunk last;
    ASSERT_TRUE(encoder.TakeOutput(last));
    stream.insert(stream.end(), last.data(), last.data() + last.size());
    // Taken output is gone.
    AudioChunk again;
    EXPECT_FALSE(encoder.TakeOutput(again));

    ASSERT_GE(stream.size(), 4u);
    EXPECT_EQ(0, std::memcmp(stream.data(), "fLaC", 4));
    speech_test::DecodedFlac decoded = DecodeFlac(stream.data(), stream.size());
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(16000u, decoded.sampleRate);
    EXPECT_EQ(1u, decoded.channels);
    EXPECT_EQ(16u, decoded.bitsPerSample);
    EXPECT_EQ(c.samples, decoded.samples);
  }
}

TEST(FlacEncoderTest, NothingEncodedMeansNothingWritten) {
  FlacEncoder encoder;
  encoder.Finish();
  AudioChunk out;
  EXPECT_FALSE(encoder.TakeOutput(out));
  EXPECT_TRUE(out.empty());
}

// A stream after a finished one is again 16 kHz mono.
TEST(FlacEncoderTest, EncodesASecondStreamWithTheSameSettings) {
  FlacEncoder encoder;
  encoder.Encode(ChunkOf(speech_test::Silence(100)));
  encoder.Finish();
  encoder.Clear();
  const std::vector<int16_t> tone = speech_test::Tone(100, 300, 8000);
  encoder.Encode(ChunkOf(tone));
  encoder.Finish();
  AudioChunk out;
  ASSERT_TRUE(encoder.TakeOutput(out));
  speech_test::DecodedFlac decoded = DecodeFlac(out.data(), out.size());
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(16000u, decoded.sampleRate);
  EXPECT_EQ(1u, decoded.channels);
  EXPECT_EQ(tone, decoded.samples);
}

// The encoder runs on the recognizer's queue thread, whose stack Windows
// aligns to 4 bytes only.
DWORD WINAPI EncodeOnThread(void* param) {
  auto* stream = static_cast<std::vector<uint8_t>*>(param);
  FlacEncoder encoder;
  encoder.Encode(ChunkOf(speech_test::Noise(500, 20000)));
  encoder.Finish();
  AudioChunk out;
  if (encoder.TakeOutput(out)) stream->assign(out.data(), out.data() + out.size());
  return 0;
}

TEST(FlacEncoderTest, EncodesOnAThreadOfItsOwn) {
  std::vector<uint8_t> stream;
  HANDLE thread = ::CreateThread(nullptr, 0, &EncodeOnThread, &stream, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 20000));
  ::CloseHandle(thread);
  speech_test::DecodedFlac decoded = DecodeFlac(stream.data(), stream.size());
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(speech_test::Noise(500, 20000), decoded.samples);
}

}  // namespace
