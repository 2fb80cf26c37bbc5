/*
 * Plays one decoded buffer on a thread of its own. Play opens a device and starts Run, which keeps
 * a few blocks queued and sleeps until a block is done or Stop signals. The mutex guards the stop
 * flag, the end callback and the handover of the thread, and is released while the callback runs
 * so that it can call back into the stream.
 */
#include "platform/audio/playback_stream.h"

#include <algorithm>

namespace audio {
namespace {

// Blocks of about 100 ms, a few queued ahead.
constexpr size_t kQueuedBlocks = 4;
// Polls the device now and then too, should a wake-up go astray.
constexpr DWORD kPollMs = 250;

}  // namespace

PlaybackStream::PlaybackStream(AudioHandle handle, PcmAudio pcm)
    : handle_(handle),
      pcm_(std::move(pcm)),
      wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

PlaybackStream::~PlaybackStream() {
  if (thread_.joinable()) thread_.detach();  // only when the thread itself lets go last
  // The device signals wake_, so it has to go before the event is closed.
  device_.reset();
  ::CloseHandle(wake_);
  ::CloseHandle(stop_);
}

void PlaybackStream::SetEndSync(AudioHandle sync, SyncProc proc, void* user) {
  std::lock_guard<std::mutex> hold(mutex_);
  sync_ = sync;
  proc_ = proc;
  user_ = user;
}

bool PlaybackStream::Play(OutputSystem& system, int device) {
  Stop();
  std::unique_ptr<OutputDevice> output = system.CreateDevice(device);
  if (!output || !output->Open(pcm_.format, wake_)) return false;
  std::lock_guard<std::mutex> hold(mutex_);
  device_ = std::move(output);
  stopped_ = false;
  ::ResetEvent(stop_);
  // The thread holds its own reference, which keeps the stream alive even after a detach.
  thread_ = std::thread(&PlaybackStream::Run, this, shared_from_this());
  return true;
}

void PlaybackStream::Stop() {
  bool wait = false;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopped_ = true;
    ::SetEvent(stop_);
    if (thread_.joinable()) {
      wait = !inCallback_ && thread_.get_id() != std::this_thread::get_id();
      if (!wait) thread_.detach();
    }
  }
  // Joined outside the lock, because Run takes the mutex on its way out.
  if (wait) thread_.join();
}

void PlaybackStream::Run(std::shared_ptr<PlaybackStream> self) {
  const size_t align = pcm_.format.BlockAlign();
  size_t block = pcm_.format.BytesPerSecond() / 10;
  // Whole sample frames only: 11025 Hz mono 16-bit gives 2205 bytes, cut to 2204. At least one
  // frame, or next would never advance.
  block = std::max(align, block - block % align);
  size_t next = 0;
  const HANDLE events[2] = {stop_, wake_};
  bool failed = false;
  for (;;) {
    while (next < pcm_.samples.size() && device_->Pending() < kQueuedBlocks) {
      const size_t size = std::min(block, pcm_.samples.size() - next);
      if (!device_->Queue(pcm_.samples.data() + next, static_cast<uint32_t>(size))) {
        failed = true;
        break;
      }
      next += size;
    }
    if (failed || (next >= pcm_.samples.size() && device_->Pending() == 0)) break;
    if (::WaitForMultipleObjects(2, events, FALSE, kPollMs) == WAIT_OBJECT_0) break;
  }

  SyncProc proc = nullptr;
  AudioHandle sync = 0;
  void* user = nullptr;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Decided under the lock, so a Stop that gets in first suppresses the callback. The callback
    // stays set for a later play.
    if (stopped_ || failed) {
      device_->Reset();
      return;
    }
    device_.reset();
    // One-time: the stream plays on only after a new play.
    std::swap(proc, proc_);
    sync = sync_;
    user = user_;
    inCallback_ = proc != nullptr;
  }
  if (proc) proc(sync, handle_, 0, user);
  std::lock_guard<std::mutex> hold(mutex_);
  inCallback_ = false;
}

}  // namespace audio
