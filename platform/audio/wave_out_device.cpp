/*
 * Plays PCM blocks through waveOut. A device wraps each queued block in a header that it owns
 * until the block has played or is reset, while the sample bytes remain the caller's. The system
 * object checks for devices and creates them, and a replacement set for tests takes precedence
 * over it.
 */
#include <windows.h>
#include <mmsystem.h>

#include <deque>

#include "platform/audio/output_device.h"

namespace audio {
namespace {

class WaveOutDevice : public OutputDevice {
 public:
  explicit WaveOutDevice(UINT id) : id_(id) {}
  ~WaveOutDevice() override {
    if (!wave_) return;
    ::waveOutReset(wave_);
    // The reset marks the queued blocks as done, without which their headers could not be
    // unprepared, and closing needs an empty queue.
    Release();
    ::waveOutClose(wave_);
  }

  bool Open(const PcmFormat& format, HANDLE wake) override {
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = format.channels;
    wfx.nSamplesPerSec = format.sampleRate;
    wfx.wBitsPerSample = format.bitsPerSample;
    wfx.nBlockAlign = static_cast<WORD>(format.BlockAlign());
    wfx.nAvgBytesPerSec = format.BytesPerSecond();
    return ::waveOutOpen(&wave_, id_, &wfx, reinterpret_cast<DWORD_PTR>(wake), 0, CALLBACK_EVENT) ==
           MMSYSERR_NOERROR;
  }

  bool Queue(const uint8_t* data, uint32_t size) override {
    // Allocated singly so that its address holds while the driver uses it, whatever the queue
    // does.
    auto header = std::make_unique<WAVEHDR>();
    *header = {};
    header->lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(data));
    header->dwBufferLength = size;
    if (::waveOutPrepareHeader(wave_, header.get(), sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
      return false;
    if (::waveOutWrite(wave_, header.get(), sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
      ::waveOutUnprepareHeader(wave_, header.get(), sizeof(WAVEHDR));
      return false;
    }
    queued_.push_back(std::move(header));
    return true;
  }

  size_t Pending() override {
    // Blocks finish in the order they were queued, so the first unfinished one ends the search:
    // with four queued and two done, 2 is returned.
    while (!queued_.empty() && (queued_.front()->dwFlags & WHDR_DONE)) {
      ::waveOutUnprepareHeader(wave_, queued_.front().get(), sizeof(WAVEHDR));
      queued_.pop_front();
    }
    return queued_.size();
  }

  void Reset() override {
    ::waveOutReset(wave_);
    Release();
  }

 private:
  void Release() {
    for (auto& header : queued_) ::waveOutUnprepareHeader(wave_, header.get(), sizeof(WAVEHDR));
    queued_.clear();
  }

  UINT id_;
  HWAVEOUT wave_ = nullptr;
  std::deque<std::unique_ptr<WAVEHDR>> queued_;
};

// Negative numbers select the system's mapper, others are device indices as they stand.
UINT DeviceId(int device) { return device < 0 ? WAVE_MAPPER : static_cast<UINT>(device); }

class WaveOut : public OutputSystem {
 public:
  bool HasDevice(int device) override {
    if (::waveOutGetNumDevs() == 0) return false;
    // Indices run from 0, so with two devices 2 is already refused.
    if (device >= 0 && static_cast<UINT>(device) >= ::waveOutGetNumDevs()) return false;
    // The format every output takes; only asked, nothing is opened.
    WAVEFORMATEX wfx = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    return ::waveOutOpen(nullptr, DeviceId(device), &wfx, 0, 0, WAVE_FORMAT_QUERY) ==
           MMSYSERR_NOERROR;
  }
  std::unique_ptr<OutputDevice> CreateDevice(int device) override {
    return std::make_unique<WaveOutDevice>(DeviceId(device));
  }
};

OutputSystem* g_testSystem = nullptr;

}  // namespace

OutputSystem& WaveOutSystem() {
  static WaveOut system;
  return system;
}

// Keeps only the pointer: the object stays the caller's and must outlive its use here.
void SetOutputSystemForTesting(OutputSystem* system) { g_testSystem = system; }

OutputSystem& CurrentOutputSystem() { return g_testSystem ? *g_testSystem : WaveOutSystem(); }

}  // namespace audio
