// Recording from a wave input on a thread of the layer: each filled buffer
// goes to the record callback, which says whether to go on.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/audio/audio_library.h"
#include "platform/audio/pcm_audio.h"

namespace audio {

class WaveInRecording {
 public:
  WaveInRecording(AudioHandle handle, RecordProc proc, void* user);
  WaveInRecording(const WaveInRecording&) = delete;
  WaveInRecording& operator=(const WaveInRecording&) = delete;
  ~WaveInRecording();

  // False with the layer's error code when the input cannot be opened.
  bool Start(UINT device, const PcmFormat& format, int& error);
  // No callback runs once this returns (unless called from the callback).
  void Stop();

 private:
  void Run();

  const AudioHandle handle_;
  const RecordProc proc_;
  void* const user_;
  HWAVEIN wave_ = nullptr;
  HANDLE wake_;
  std::atomic<bool> stop_{false};
  std::vector<std::vector<uint8_t>> buffers_;
  std::vector<WAVEHDR> headers_;
  std::thread thread_;
};

// The type bits of the inputs of a wave input device, found through its mixer.
bool GetWaveInInputType(UINT device, int index, uint32_t& type);
// Makes the input the one the device records from: on the mixer's selector
// of the wave-in line (a multiplexer takes it alone, a mixer switches it
// on). A device without such a selector records the input already.
bool SelectWaveInInput(UINT device, int index);

}  // namespace audio
