/*
 * Forwards recording calls to BASS and chooses which backend callers get: the one set for testing,
 * or else a single shared layer.
 */
#include "speech/recording_backend.h"

#include <atomic>

namespace audio {
namespace {

class AudioLayer final : public RecordingBackend {
 public:
  bool RecordInit(int device) override { return BASS_RecordInit(device); }
  bool RecordFree() override { return BASS_RecordFree(); }
  // The null pointer means the input's volume is not asked for.
  uint32_t RecordGetInput(int input) override { return BASS_RecordGetInput(input, nullptr); }
  // A volume of -1 leaves the input's volume as it is.
  bool RecordSelectInput(int input) override { return BASS_RecordSetInput(input, kInputOn, -1); }
  AudioHandle RecordStart(uint32_t frequency, uint32_t channels, uint32_t flags, RecordProc proc,
                          void* user) override {
    return BASS_RecordStart(frequency, channels, flags, proc, user);
  }
  bool ChannelStop(AudioHandle channel) override { return BASS_ChannelStop(channel); }
  int ErrorGetCode() override { return BASS_ErrorGetCode(); }
};

// Not owned: the backend set here must outlive its use.
std::atomic<RecordingBackend*> g_backend{nullptr};

}  // namespace

RecordingBackend& AudioLayerRecording() {
  static AudioLayer layer;
  return layer;
}

void SetRecordingBackendForTesting(RecordingBackend* backend) { g_backend = backend; }

RecordingBackend& CurrentRecordingBackend() {
  // Read once, so the null check and the dereference see the same pointer.
  RecordingBackend* backend = g_backend;
  return backend ? *backend : AudioLayerRecording();
}

}  // namespace audio
