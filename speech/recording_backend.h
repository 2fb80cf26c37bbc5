// The recording calls of the audio layer that speech input makes, behind an
// interface so that a test can feed its own samples where there is no
// microphone.
#pragma once

#include <cstdint>

#include "platform/audio/audio_library.h"

namespace audio {

class RecordingBackend {
 public:
  virtual ~RecordingBackend() = default;
  virtual bool RecordInit(int device) = 0;
  virtual bool RecordFree() = 0;
  // The type bits of the input, kNoInput past the last.
  virtual uint32_t RecordGetInput(int input) = 0;
  // Makes the input the one recorded from.
  virtual bool RecordSelectInput(int input) = 0;
  virtual AudioHandle RecordStart(uint32_t frequency, uint32_t channels, uint32_t flags,
                                  RecordProc proc, void* user) = 0;
  // No record callback runs once this returns.
  virtual bool ChannelStop(AudioHandle channel) = 0;
  virtual int ErrorGetCode() = 0;
};

// The audio layer itself.
RecordingBackend& AudioLayerRecording();

// What recorders and recognizers made from now on use; nullptr gives back
// the audio layer.
void SetRecordingBackendForTesting(RecordingBackend* backend);
RecordingBackend& CurrentRecordingBackend();

}  // namespace audio
