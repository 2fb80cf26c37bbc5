// Where decoded audio goes: the system's wave output, or what a test puts in
// its place.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/audio/pcm_audio.h"

namespace audio {

// One open output, fed by one stream's thread.
class OutputDevice {
 public:
  virtual ~OutputDevice() = default;
  // Opens the output for the format; wake is set each time a queued block
  // has been played.
  virtual bool Open(const PcmFormat& format, HANDLE wake) = 0;
  // Queues a block; its bytes stay valid until it is played or Reset.
  virtual bool Queue(const uint8_t* data, uint32_t size) = 0;
  // Queued blocks not yet played (played blocks are released here).
  virtual size_t Pending() = 0;
  // Drops what is queued at once.
  virtual void Reset() = 0;
};

class OutputSystem {
 public:
  virtual ~OutputSystem() = default;
  // Whether the device (-1 the default) can play.
  virtual bool HasDevice(int device) = 0;
  virtual std::unique_ptr<OutputDevice> CreateDevice(int device) = 0;
};

// The system's wave output (waveOut).
OutputSystem& WaveOutSystem();

// The output the audio layer uses from its next BASS_Init on; nullptr gives
// back the system's.
void SetOutputSystemForTesting(OutputSystem* system);
OutputSystem& CurrentOutputSystem();

}  // namespace audio
