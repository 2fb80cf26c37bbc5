/*
 * Generates test signals and plays them through a recording backend that needs no sound device.
 * SetSignal stores the samples, RecordStart launches a thread that hands them block by block to
 * the callback, and ChannelStop, RecordFree or the destructor ends it. The calls and settings
 * received are kept for tests to inspect.
 */
#include "tests/speech/fake_recording.h"

#include <algorithm>
#include <cmath>

namespace speech_test {

constexpr int kRate = 16000;

std::vector<int16_t> Silence(int milliseconds) {
  return std::vector<int16_t>(kRate / 1000 * milliseconds, 0);
}

std::vector<int16_t> Tone(int milliseconds, double hertz, int amplitude) {
  std::vector<int16_t> out(kRate / 1000 * milliseconds);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(amplitude * std::sin(2 * 3.14159265358979 * hertz * i / kRate));
  return out;
}

// The same seed gives the same samples, so tests are repeatable. An amplitude of 2000 takes the
// remainder by 4001, 0 to 4000, and shifts it to -2000 to 2000.
std::vector<int16_t> Noise(int milliseconds, int amplitude, uint32_t seed) {
  std::vector<int16_t> out(kRate / 1000 * milliseconds);
  uint32_t state = seed ? seed : 1;
  for (auto& sample : out) {
    state = state * 1664525u + 1013904223u;
    // Uses the upper half of the state because the low bits of such a generator repeat after short
    // periods.
    const int value = static_cast<int>((state >> 16) % (2 * amplitude + 1)) - amplitude;
    sample = static_cast<int16_t>(value);
  }
  return out;
}

std::vector<int16_t> Join(std::initializer_list<std::vector<int16_t>> parts) {
  std::vector<int16_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

FakeRecording::FakeRecording() : inputs_({kInputTypeMicrophone}) {}

// Destroying a std::thread that is still joinable terminates the program, so the thread is stopped
// and joined first.
FakeRecording::~FakeRecording() {
  stop_ = true;
  Join();
}

void FakeRecording::SetSignal(std::vector<int16_t> samples, uint32_t blockSamples,
                              DWORD blockIntervalMs) {
  samples_ = std::move(samples);
  // A block size of zero would keep Run at the same position for ever.
  blockSamples_ = blockSamples ? blockSamples : 1;
  blockIntervalMs_ = blockIntervalMs;
}

bool FakeRecording::RecordInit(int device) {
  ++initCount_;
  return true;
}

bool FakeRecording::RecordFree() {
  ++freeCount_;
  stop_ = true;
  Join();
  return true;
}

uint32_t FakeRecording::RecordGetInput(int input) {
  if (input < 0 || static_cast<size_t>(input) >= inputs_.size()) return kNoInput;
  return inputs_[input];
}

bool FakeRecording::RecordSelectInput(int input) {
  selectedInput_ = input;
  return true;
}

AudioHandle FakeRecording::RecordStart(uint32_t frequency, uint32_t channels, uint32_t flags,
                                       RecordProc proc, void* user) {
  if (failStart_) {
    error_ = failStart_;
    return 0;
  }
  // running_ is cleared only in Join, so a recording whose signal has run out still counts as
  // started until it is stopped.
  if (running_) {
    error_ = kAudioAlreadyStarted;
    return 0;
  }
  Join();
  startFrequency_ = frequency;
  startChannels_ = channels;
  // The flags must be reset before the thread exists, or Run could see the old stop request and
  // deliver nothing.
  stop_ = false;
  done_ = false;
  running_ = true;
  thread_ = std::thread(&FakeRecording::Run, this, proc, user);
  error_ = 0;
  // Run passes this same number to the callback as the channel. It must not be 0, which reports
  // failure.
  return 7;
}

bool FakeRecording::ChannelStop(AudioHandle channel) {
  stop_ = true;
  Join();
  return true;
}

void FakeRecording::Join() {
  // The callback may stop the recording from the playing thread itself, and a thread cannot join
  // itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  running_ = false;
}

// True means that Run has finished, which is also the case after a stop or a refusal by the
// callback, so it does not prove the whole signal was delivered.
bool FakeRecording::WaitUntilDelivered(DWORD timeoutMs) const {
  const DWORD start = ::GetTickCount();
  while (!done_) {
    if (::GetTickCount() - start > timeoutMs) return false;
    ::Sleep(5);
  }
  return true;
}

void FakeRecording::Run(RecordProc proc, void* user) {
  for (size_t at = 0; at < samples_.size() && !stop_; at += blockSamples_) {
    const size_t count = std::min<size_t>(blockSamples_, samples_.size() - at);
    // The bytes as the device writes them: little-endian 16-bit.
    std::vector<uint8_t> bytes(count * 2);
    for (size_t i = 0; i < count; ++i) {
      // Low byte first: 0x1234 is written as 34 12, and -2 as FE FF.
      bytes[2 * i] = static_cast<uint8_t>(samples_[at + i] & 0xff);
      bytes[2 * i + 1] = static_cast<uint8_t>((samples_[at + i] >> 8) & 0xff);
    }
    // A false return from the callback ends the recording, and the refused block is not counted as
    // delivered.
    if (!proc(7, bytes.data(), static_cast<uint32_t>(bytes.size()), user)) break;
    ++delivered_;
    if (blockIntervalMs_) ::Sleep(blockIntervalMs_);
  }
  done_ = true;
}

}  // namespace speech_test
