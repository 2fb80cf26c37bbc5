/*
 * Takes recording through its whole life: initialise, find and select a microphone, record until
 * three blocks have come, stop and free. The callback reports to the test through the atomics and
 * the event of a Capture, whose address it is given, so that object must outlive the recording.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/audio/audio_library.h"

namespace {

// The test runs with a default recording device of its own that delivers
// silence (see tests/CMakeLists.txt).
struct Capture {
  // Manual reset: it stays signalled once the third block has come, and setting it again for later
  // blocks does no harm.
  HANDLE enough = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<int> blocks{0};
  std::atomic<bool> oddLength{false};
  std::atomic<bool> stopped{false};
  std::atomic<bool> lateCall{false};
  ~Capture() { ::CloseHandle(enough); }
};

bool CALLBACK OnRecord(AudioHandle channel, const void* buffer, uint32_t length, void* user) {
  auto* capture = static_cast<Capture*>(user);
  if (capture->stopped) capture->lateCall = true;
  if (length % 2 != 0 || !buffer) capture->oddLength = true;
  if (++capture->blocks >= 3) ::SetEvent(capture->enough);
  return true;
}

TEST(RecordingTest, RecordsBlocksOfSamplesFromTheMicrophoneUntilStopped) {
  ASSERT_TRUE(BASS_RecordInit(-1));
  int microphone = -1;
  // Tries input numbers upwards until one is a microphone or kNoInput says there are no more. Only
  // the bits under kInputTypeMask are compared.
  for (int input = 0; microphone < 0; ++input) {
    const uint32_t type = BASS_RecordGetInput(input, nullptr);
    if (type == kNoInput) break;
    if ((type & kInputTypeMask) == kInputTypeMicrophone) microphone = input;
  }
  EXPECT_GE(microphone, 0);
  // The microphone found becomes the input recorded from; an input past the
  // last one cannot be selected.
  EXPECT_TRUE(BASS_RecordSetInput(microphone, kInputOn, -1)) << BASS_ErrorGetCode();
  // Ends as the first number past the last input: with two inputs, 0 and 1, count is 2.
  int count = 0;
  while (BASS_RecordGetInput(count, nullptr) != kNoInput) ++count;
  EXPECT_FALSE(BASS_RecordSetInput(count, kInputOn, -1));
  EXPECT_EQ(kAudioBadArgument, BASS_ErrorGetCode());
  EXPECT_FALSE(BASS_RecordSetInput(-1, kInputOn, -1));

  Capture capture;
  const AudioHandle channel = BASS_RecordStart(16000, 1, 0, &OnRecord, &capture);
  ASSERT_NE(0u, channel) << BASS_ErrorGetCode();
  EXPECT_EQ(0u, BASS_RecordStart(16000, 1, 0, &OnRecord, &capture));
  EXPECT_EQ(kAudioAlreadyStarted, BASS_ErrorGetCode());
  EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(capture.enough, 20000));
  EXPECT_TRUE(BASS_ChannelStop(channel));
  // Set only after the stop has returned, so a block delivered during the stop is not called late.
  // The sleep gives a stray call time to show.
  capture.stopped = true;
  ::Sleep(100);
  EXPECT_FALSE(capture.lateCall);
  EXPECT_FALSE(capture.oddLength);
  EXPECT_TRUE(BASS_RecordFree());
  EXPECT_FALSE(BASS_RecordSetInput(0, kInputOn, -1));
  EXPECT_EQ(kAudioNotInitialised, BASS_ErrorGetCode());
}

}  // namespace
