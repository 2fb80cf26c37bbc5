/*
 * Makes devices that only count bytes. Queue adds to a pending total and wakes the player, and
 * Pending does the "playing": while the owner's flag is set, it moves that total into bytesPlayed.
 */
#include "tests/platform/audio/fake_output.h"

namespace audio_testing {
namespace {

class FakeDevice : public audio::OutputDevice {
 public:
  explicit FakeDevice(FakeOutput& owner) : owner_(owner) {}
  bool Open(const audio::PcmFormat& format, HANDLE wake) override {
    owner_.lastFormat = format;
    ++owner_.opened;
    wake_ = wake;
    return true;
  }
  bool Queue(const uint8_t* data, uint32_t size) override {
    pending_ += size;
    ::SetEvent(wake_);
    return true;
  }
  size_t Pending() override {
    if (owner_.playing && pending_) {
      owner_.bytesPlayed += pending_;
      pending_ = 0;
    }
    // Everything queued counts as one block, so the result is 1 or 0, not a number of bytes.
    return pending_ ? 1 : 0;
  }
  void Reset() override { pending_ = 0; }

 private:
  FakeOutput& owner_;
  HANDLE wake_ = nullptr;
  size_t pending_ = 0;
};

}  // namespace

std::unique_ptr<audio::OutputDevice> FakeOutput::CreateDevice(int device) {
  return std::make_unique<FakeDevice>(*this);
}

}  // namespace audio_testing
