// An output that plays every queued block at once and counts what it got,
// standing in for a sound card the test machine may not have.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "platform/audio/output_device.h"

namespace audio_testing {

class FakeOutput : public audio::OutputSystem {
 public:
  bool HasDevice(int device) override { return present; }
  std::unique_ptr<audio::OutputDevice> CreateDevice(int device) override;

  bool present = true;
  // While false, queued blocks stay pending, as if the audio were still playing.
  std::atomic<bool> playing{true};
  std::atomic<size_t> bytesPlayed{0};
  std::atomic<int> opened{0};
  audio::PcmFormat lastFormat;
};

// Installs a fake output for the test's lifetime and frees the layer after.
class ScopedFakeOutput {
 public:
  ScopedFakeOutput() { audio::SetOutputSystemForTesting(&output); }
  ~ScopedFakeOutput() { audio::SetOutputSystemForTesting(nullptr); }
  FakeOutput output;
};

}  // namespace audio_testing
