// A recording backend for machines without a microphone: it plays a script
// of PCM blocks from a thread of its own, as the audio layer would, and
// records what was asked of it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "speech/recording_backend.h"

namespace speech_test {

// Synthetic 16 kHz mono signals.
std::vector<int16_t> Silence(int milliseconds);
std::vector<int16_t> Tone(int milliseconds, double hertz, int amplitude);
// Deterministic noise of about the amplitude.
std::vector<int16_t> Noise(int milliseconds, int amplitude, uint32_t seed = 1);
std::vector<int16_t> Join(std::initializer_list<std::vector<int16_t>> parts);

class FakeRecording : public audio::RecordingBackend {
 public:
  FakeRecording();
  ~FakeRecording() override;

  // What each recording delivers, cut into blocks of blockSamples, one block
  // every blockIntervalMs (0: as fast as the callback takes them).
  void SetSignal(std::vector<int16_t> samples, uint32_t blockSamples = 1600,
                 DWORD blockIntervalMs = 0);
  // The input types the device lists.
  void SetInputs(std::vector<uint32_t> types) { inputs_ = std::move(types); }
  // RecordStart fails with this code.
  void FailStart(int code) { failStart_ = code; }

  bool RecordInit(int device) override;
  bool RecordFree() override;
  uint32_t RecordGetInput(int input) override;
  bool RecordSelectInput(int input) override;
  AudioHandle RecordStart(uint32_t frequency, uint32_t channels, uint32_t flags, RecordProc proc,
                          void* user) override;
  bool ChannelStop(AudioHandle channel) override;
  int ErrorGetCode() override { return error_; }

  // Blocks delivered to the callback so far; whether every block has gone.
  int BlocksDelivered() const { return delivered_; }
  bool WaitUntilDelivered(DWORD timeoutMs) const;
  bool recording() const { return running_; }
  int selectedInput() const { return selectedInput_; }
  int initCount() const { return initCount_; }
  int freeCount() const { return freeCount_; }
  uint32_t startFrequency() const { return startFrequency_; }
  uint32_t startChannels() const { return startChannels_; }

 private:
  void Run(RecordProc proc, void* user);
  void Join();

  std::vector<int16_t> samples_;
  uint32_t blockSamples_ = 1600;
  DWORD blockIntervalMs_ = 0;
  std::vector<uint32_t> inputs_;
  int failStart_ = 0;
  int error_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> running_{false};
  std::atomic<int> delivered_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
  int selectedInput_ = -1;
  int initCount_ = 0;
  int freeCount_ = 0;
  uint32_t startFrequency_ = 0;
  uint32_t startChannels_ = 0;
};

// Installs a backend for the life of a test.
class ScopedRecordingBackend {
 public:
  explicit ScopedRecordingBackend(audio::RecordingBackend* backend) {
    audio::SetRecordingBackendForTesting(backend);
  }
  ~ScopedRecordingBackend() { audio::SetRecordingBackendForTesting(nullptr); }
};

}  // namespace speech_test
