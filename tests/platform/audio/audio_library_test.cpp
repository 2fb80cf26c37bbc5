/*
 * Drives the playback functions against a fake output, so no sound card is needed and the bytes
 * that reached the device can be counted. The fixture puts the fake in place, initialises the
 * layer in SetUp and frees it in TearDown. End callbacks report through event handles, which the
 * tests wait on with a time limit.
 */
#include "platform/audio/audio_library.h"

#include <gtest/gtest.h>

#include "tests/platform/audio/audio_fixture.h"
#include "tests/platform/audio/fake_output.h"

namespace {

// Filled by OnEnd and read by the test after its wait. The event resets itself, so one wait uses
// up the signal and a later wait shows whether a second call came.
struct EndRecord {
  HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  LONG calls = 0;
  AudioHandle channel = 0;
  DWORD thread = 0;
  ~EndRecord() { ::CloseHandle(event); }
};

// Sets the event last, so a test that wakes from its wait finds the other fields already written.
void CALLBACK OnEnd(AudioHandle sync, AudioHandle channel, uint32_t data, void* user) {
  auto* record = static_cast<EndRecord*>(user);
  record->channel = channel;
  record->thread = ::GetCurrentThreadId();
  ::InterlockedIncrement(&record->calls);
  ::SetEvent(record->event);
}

class AudioLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)); }
  void TearDown() override { BASS_Free(); }

  AudioHandle Create(const std::string& bytes) {
    return BASS_StreamCreateFile(true, bytes.data(), 0, bytes.size(), 0);
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the fake is there for
  // both BASS_Init and BASS_Free.
  audio_testing::ScopedFakeOutput fake_;
  std::string mp3_ = audio_testing::ReadToneMp3();
};

TEST_F(AudioLibraryTest, PlaysMp3ToItsEndAndCallsBackOnceOnItsOwnThread) {
  const AudioHandle stream = Create(mp3_);
  ASSERT_NE(0u, stream);
  EndRecord end;
  EXPECT_NE(0u, BASS_ChannelSetSync(stream, kSyncEnd | kSyncOnce, 0, &OnEnd, &end));
  ASSERT_TRUE(BASS_ChannelPlay(stream, true));
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(end.event, 10000));
  EXPECT_EQ(stream, end.channel);
  EXPECT_NE(::GetCurrentThreadId(), end.thread);
  EXPECT_EQ(22050u, fake_.output.lastFormat.sampleRate);
  // 22050 Hz mono at 2 bytes a sample is 44100 bytes per second, so the bound is a quarter of a
  // second, 11025 bytes.
  EXPECT_GT(fake_.output.bytesPlayed.load(), 22050u * 2 / 4);  // most of 0.3 s reached the output

  // Played again, it ends again, but the one-time sync is spent.
  ASSERT_TRUE(BASS_ChannelPlay(stream, true));
  EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(end.event, 300));
  EXPECT_EQ(1, end.calls);
  EXPECT_TRUE(BASS_StreamFree(stream));
  EXPECT_FALSE(BASS_StreamFree(stream));
  EXPECT_EQ(kAudioBadHandle, BASS_ErrorGetCode());
}

TEST_F(AudioLibraryTest, StopAndFreeBeforeTheEndCallNothingBack) {
  fake_.output.playing = false;  // the audio "plays" until it is stopped
  EndRecord end;
  const AudioHandle stopped = Create(mp3_);
  const AudioHandle freed = Create(mp3_);
  for (AudioHandle stream : {stopped, freed}) {
    BASS_ChannelSetSync(stream, kSyncEnd | kSyncOnce, 0, &OnEnd, &end);
    ASSERT_TRUE(BASS_ChannelPlay(stream, true));
  }
  EXPECT_TRUE(BASS_ChannelStop(stopped));
  EXPECT_TRUE(BASS_StreamFree(freed));
  // From here the fake would finish whatever is still queued, so a stream that survived the stop
  // or the free would show itself by calling back.
  fake_.output.playing = true;
  EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(end.event, 500));
  EXPECT_EQ(0, end.calls);
}

// The next chunk of speech is started from the end callback of the last.
struct Chain {
  std::string audio;
  HANDLE done = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  int remaining = 2;
  ~Chain() { ::CloseHandle(done); }
};

// Frees the stream that has just ended from inside its own end callback, then either signals done
// or starts another stream with itself as the callback.
void CALLBACK PlayNext(AudioHandle sync, AudioHandle channel, uint32_t data, void* user) {
  auto* chain = static_cast<Chain*>(user);
  BASS_StreamFree(channel);
  if (chain->remaining-- == 0) {
    ::SetEvent(chain->done);
    return;
  }
  AudioHandle next = BASS_StreamCreateFile(true, chain->audio.data(), 0, chain->audio.size(), 0);
  BASS_ChannelSetSync(next, kSyncEnd | kSyncOnce, 0, &PlayNext, chain);
  BASS_ChannelPlay(next, true);
}

TEST_F(AudioLibraryTest, EndCallbackMayFreeItsStreamAndStartTheNext) {
  Chain chain;
  chain.audio = audio_testing::MakeWave(8000, 1, 16, std::string(1600, '\0'));
  // Calling the callback by hand starts the first stream through the same code that starts the
  // later ones.
  PlayNext(0, 0, 0, &chain);
  ++chain.remaining;  // the first call above started the first stream only
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(chain.done, 10000));
  EXPECT_EQ(3u * 1600, fake_.output.bytesPlayed.load());
}

TEST_F(AudioLibraryTest, RefusesAudioItCannotDecodeAndUnknownHandles) {
  EXPECT_EQ(0u, Create("<html>quota exceeded</html>"));
  EXPECT_EQ(kAudioFormat, BASS_ErrorGetCode());
  EXPECT_FALSE(BASS_ChannelPlay(12345, true));
  EXPECT_EQ(kAudioBadHandle, BASS_ErrorGetCode());
}

// Uses no fixture, because the fixture's SetUp demands that BASS_Init succeeds.
TEST(AudioLibraryInitTest, WithoutAnOutputDeviceInitFailsAndStreamsCannotBeMade) {
  audio_testing::ScopedFakeOutput fake;
  fake.output.present = false;
  EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(kAudioNoDevice, BASS_ErrorGetCode());
  const std::string mp3 = audio_testing::ReadToneMp3();
  EXPECT_EQ(0u, BASS_StreamCreateFile(true, mp3.data(), 0, mp3.size(), 0));
  EXPECT_EQ(kAudioNotInitialised, BASS_ErrorGetCode());
  EXPECT_FALSE(BASS_Free());
}

}  // namespace
