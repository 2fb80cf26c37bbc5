#include "speech/speech_endpointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/speech/fake_recording.h"

namespace {

using audio::AudioChunk;
using audio::EndpointerTime;
using audio::SpeechEndpointer;
using namespace speech_test;

AudioChunk ChunkOf(const std::vector<int16_t>& samples, size_t from, size_t count) {
  AudioChunk chunk;
  chunk.Allocate(static_cast<uint32_t>(count * 2));
  for (size_t i = 0; i < count; ++i) {
    const int16_t s = samples[from + i];
    const uint8_t bytes[2] = {static_cast<uint8_t>(s & 0xff),
                              static_cast<uint8_t>((s >> 8) & 0xff)};
    chunk.CopyIn(static_cast<uint32_t>(i * 2), bytes, 2);
  }
  return chunk;
}

// Runs a session as the recognizer does: 300 ms of noise estimation, then
// user input, one 20 ms frame at a time. Times are those of the frame clock.
struct Session {
  explicit Session(bool continuous = false) {
    if (continuous) {
      detector.set_complete_silence_length(15000000);
      detector.set_long_speech_length(0);
    } else {
      detector.set_complete_silence_length(500000);
      detector.set_long_speech_complete_silence_length(1000000);
      detector.set_long_speech_length(3000000);
    }
    detector.StartSession();
  }

  void Feed(const std::vector<int16_t>& samples) {
    for (size_t at = 0; at + 320 <= samples.size(); at += 320) {
      if (!userInput && frames * 20000 >= 300000) {
        detector.SetUserInputMode();
        userInput = true;
      }
      const int status = detector.ProcessAudio(ChunkOf(samples, at, 320), &decibels);
      ++frames;
      const EndpointerTime time = (frames - 1) * 20000;
      statuses.push_back(status);
      if (detector.speech_previously_detected() && speechSeen < 0) speechSeen = time;
      if (detector.speech_input_complete() && completeAt < 0) completeAt = time;
    }
  }

  SpeechEndpointer detector;
  bool userInput = false;
  int64_t frames = 0;
  float decibels = 0;
  std::vector<int> statuses;
  EndpointerTime speechSeen = -1;
  EndpointerTime completeAt = -1;
};

TEST(SpeechEndpointerTest, AChunkShorterThanAFrameIsNotAnalysed) {
  SpeechEndpointer detector;
  detector.StartSession();
  const float noiseBefore = detector.energy().noiseLevel();
  float decibels = 12345;
  EXPECT_EQ(audio::kEpPreSpeech,
            detector.ProcessAudio(ChunkOf(Tone(19, 400, 20000), 0, 319), &decibels));
  EXPECT_EQ(12345, decibels);
  EXPECT_EQ(noiseBefore, detector.energy().noiseLevel());
  EXPECT_EQ(0, detector.energy().currentTime());
  // The samples after the last whole frame are not analysed either.
  detector.ProcessAudio(ChunkOf(Silence(30), 0, 480), &decibels);
  EXPECT_EQ(-2000, decibels);
  detector.ProcessAudio(ChunkOf(Silence(20), 0, 320), &decibels);
  EXPECT_EQ(20000, detector.energy().currentTime());
}

TEST(SpeechEndpointerTest, NoiseEstimationFollowsTheSignalAndMakesNoDecisions) {
  struct Case {
    const char* name;
    std::vector<int16_t> signal;
  };
  const Case cases[] = {
      {"silence", Silence(300)},
      {"quiet noise", Noise(300, 20)},
      {"loud noise", Noise(300, 3000)},
      {"loud tone", Tone(300, 300, 20000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeechEndpointer detector;
    detector.StartSession();
    for (size_t at = 0; at < c.signal.size(); at += 320) {
      float decibels = 0;
      EXPECT_EQ(audio::kEpPreSpeech, detector.ProcessAudio(ChunkOf(c.signal, at, 320), &decibels));
      const audio::EnergyEndpointer& energy = detector.energy();
      EXPECT_FLOAT_EQ(std::max(2 * energy.noiseLevel(), 50.0f), energy.decisionThreshold());
      EXPECT_FALSE(detector.speech_previously_detected());
    }
  }
  // After silence the noise level is gone and the floor holds the threshold.
  SpeechEndpointer quiet;
  quiet.StartSession();
  quiet.ProcessAudio(ChunkOf(Silence(300), 0, 4800), nullptr);
  EXPECT_FLOAT_EQ(50.0f, quiet.energy().decisionThreshold());
  EXPECT_LT(quiet.NoiseLevelDecibels(), -100);
}

TEST(SpeechEndpointerTest, LoudFramesRightAfterUserInputStartsAreRejected) {
  Session session;
  session.Feed(Silence(300));
  session.Feed(Tone(240, 300, 20000));  // inside the first 0.25 s of user input
  for (size_t i = 15; i < session.statuses.size(); ++i) EXPECT_EQ(10, session.statuses[i]) << i;
  EXPECT_FALSE(session.detector.speech_previously_detected());
}

TEST(SpeechEndpointerTest, OnsetNeedsMoreThanNinetyMillisecondsOfLoudFrames) {
  Session session;
  session.Feed(Silence(300 + 260));
  const size_t first = session.statuses.size();
  session.Feed(Tone(160, 300, 20000));
  // Four loud frames are 80 ms; the fifth makes a possible onset and the
  // sixth confirms speech.
  const std::vector<int> expected = {10, 10, 10, 10, 11, 12, 12, 12};
  EXPECT_EQ(expected, std::vector<int>(session.statuses.begin() + first, session.statuses.end()));
  EXPECT_EQ(static_cast<EndpointerTime>((first + 5) * 20000), session.speechSeen);
}

// Speech, then silence: status 12 lasts until no more than 100 ms of the
// last 400 ms are speech (the float 0.1 is a little above 0.1, so 14 silent
// frames do), the offset is confirmed on the next frame, and the input is complete once the silence
// since then exceeds the required length, never before 1.7 s on the frame clock.
TEST(SpeechEndpointerTest, SilenceAfterSpeechCompletesTheInput) {
  struct Case {
    const char* name;
    bool continuous;
    int leadMs;  // silence after the noise estimation
    int speechMs;
    EndpointerTime expected;  // frame time at which the input is complete
  };
  const Case cases[] = {
      // Speech ends at 1.5 s: offset at 1.78 s, complete 520 ms later.
      {"non-continuous", false, 260, 940, 2300000},
      // Speech ends at 0.8 s: offset at 1.08 s; 0.5 s of silence would end
      // at 1.6 s, but the input cannot be complete before 1.7 s.
      {"short speech", false, 260, 240, 1720000},
      // 3.5 s of speech: the required silence becomes 1 s.
      {"long speech", false, 260, 3440, 4000000 + 280000 + 1020000},
      // Continuous recognition needs 15 s of silence.
      {"continuous", true, 260, 940, 1780000 + 15020000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session session(c.continuous);
    session.Feed(Silence(300 + c.leadMs));
    session.Feed(Tone(c.speechMs, 300, 20000));
    session.Feed(Silence(17000));
    EXPECT_TRUE(session.detector.speech_previously_detected());
    EXPECT_EQ(c.expected, session.completeAt);
  }
}

TEST(SpeechEndpointerTest, SpeechResumingBeforeTheOffsetIsConfirmedKeepsTheInputOpen) {
  Session session;
  session.Feed(Silence(560));
  session.Feed(Tone(500, 300, 20000));
  session.Feed(Silence(200));  // a pause shorter than the offset takes
  session.Feed(Tone(500, 300, 20000));
  session.Feed(Silence(400));
  EXPECT_EQ(-1, session.completeAt);
  EXPECT_EQ(12, session.statuses[session.statuses.size() - 30]);
  session.Feed(Silence(1000));
  EXPECT_GT(session.completeAt, 0);
}

}  // namespace
