/*
 * Drives the recorder with a fake recording backend that plays a prepared signal from a thread of
 * its own. Each test sets up the fake, starts the recorder with a collecting delegate and compares
 * what arrived with what was played. Refused and failed starts are covered as well, and so is the
 * choice of the default backend.
 */
#include "speech/audio_recorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "tests/speech/fake_recording.h"

namespace {

using audio::AudioChunk;
using audio::AudioRecorder;
using speech_test::FakeRecording;

// OnData runs on the fake's thread while the test thread polls blocks, which is why that counter
// is atomic. It is raised after the samples are stored.
struct Collector : AudioRecorder::Delegate {
  void OnData(AudioRecorder* recorder, const AudioChunk* chunk) override {
    std::lock_guard<std::mutex> hold(mutex);
    for (uint32_t i = 0; i < chunk->NumSamples(); ++i) samples.push_back(chunk->SampleAt(i));
    ++blocks;
  }
  void OnError(AudioRecorder* recorder, int code) override { errors.push_back(code); }

  std::mutex mutex;
  std::vector<int16_t> samples;
  std::atomic<int> blocks{0};
  std::vector<int> errors;
};

TEST(AudioRecorderTest, HandsEveryBlockToTheDelegateAndKeepsTheWholeRecording) {
  FakeRecording fake;
  // 300 ms and 210 ms at 16 samples per millisecond give 4800 + 3360 = 8160 samples. Blocks of
  // 1600 leave a last one of just 160, so a short final block is covered too.
  const std::vector<int16_t> signal =
      speech_test::Join({speech_test::Tone(300, 500, 9000), speech_test::Noise(210, 2000)});
  fake.SetSignal(signal, 1600);
  Collector collector;
  {
    // Lives in an inner scope so that its destructor has run before freeCount is checked.
    AudioRecorder recorder(fake);
    EXPECT_EQ(1, fake.initCount());
    ASSERT_TRUE(recorder.Start(&collector));
    EXPECT_EQ(16000u, fake.startFrequency());
    EXPECT_EQ(1u, fake.startChannels());
    // Stopping earlier could end the fake's loop with blocks still unplayed, and the comparison
    // with the full signal would fail.
    ASSERT_TRUE(fake.WaitUntilDelivered(10000));
    recorder.Stop();
    EXPECT_EQ(signal, collector.samples);
    EXPECT_EQ(6, collector.blocks.load());  // 8160 samples in blocks of 1600
    ASSERT_EQ(6u, recorder.chunks().size());
    AudioChunk whole;
    audio::ConcatChunks(whole, recorder.chunks());
    // size() counts bytes, two for each 16-bit sample.
    ASSERT_EQ(signal.size() * 2, whole.size());
    EXPECT_EQ(signal.back(), whole.SampleAt(whole.NumSamples() - 1));
    recorder.Clear();
    EXPECT_TRUE(recorder.chunks().empty());
  }
  EXPECT_EQ(1, fake.freeCount());
  EXPECT_TRUE(collector.errors.empty());
}

TEST(AudioRecorderTest, StartWhileRecordingIsRefusedAndChangesNothing) {
  FakeRecording fake;
  // 32000 samples in blocks of 320 make 100 blocks with a 10 ms pause after each, so the recording
  // is still running when the second Start comes.
  fake.SetSignal(speech_test::Silence(2000), 320, 10);
  Collector first;
  Collector second;
  AudioRecorder recorder(fake);
  ASSERT_TRUE(recorder.Start(&first));
  while (first.blocks < 2) ::Sleep(5);
  EXPECT_FALSE(recorder.Start(&second));
  // Read after the refused Start: two further blocks prove that the first delegate is still being
  // served.
  const int before = first.blocks;
  while (first.blocks < before + 2) ::Sleep(5);
  EXPECT_EQ(0, second.blocks.load());
  EXPECT_FALSE(recorder.chunks().empty());
  EXPECT_TRUE(second.errors.empty());
  recorder.Stop();
  EXPECT_FALSE(recorder.recording());
}

TEST(AudioRecorderTest, AFailedStartReportsTheLayersErrorCode) {
  FakeRecording fake;
  fake.FailStart(kAudioNoDevice);
  Collector collector;
  AudioRecorder recorder(fake);
  EXPECT_FALSE(recorder.Start(&collector));
  EXPECT_EQ(std::vector<int>{kAudioNoDevice}, collector.errors);
  // The fake keeps refusing, so this is a failed start with no delegate to report the error to.
  EXPECT_FALSE(recorder.Start(nullptr));
}

// The recorder as the program builds it talks to the audio layer.
TEST(AudioRecorderTest, DefaultBackendIsTheAudioLayer) {
  EXPECT_EQ(&audio::AudioLayerRecording(), &audio::CurrentRecordingBackend());
  FakeRecording fake;
  {
    speech_test::ScopedRecordingBackend scope(&fake);
    EXPECT_EQ(&fake, &audio::CurrentRecordingBackend());
  }
  EXPECT_EQ(&audio::AudioLayerRecording(), &audio::CurrentRecordingBackend());
}

}  // namespace
