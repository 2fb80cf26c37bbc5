// One decoded stream and the thread of the layer that plays it. The thread
// ends by itself; the end callback, set once, runs on it after the last
// block has played, unless the stream was stopped first.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/audio_library.h"
#include "platform/audio/output_device.h"
#include "platform/audio/pcm_audio.h"

namespace audio {

class PlaybackStream : public std::enable_shared_from_this<PlaybackStream> {
 public:
  PlaybackStream(AudioHandle handle, PcmAudio pcm);
  PlaybackStream(const PlaybackStream&) = delete;
  PlaybackStream& operator=(const PlaybackStream&) = delete;
  ~PlaybackStream();

  void SetEndSync(AudioHandle sync, SyncProc proc, void* user);
  // Opens the output and starts the thread from the first sample (a stream
  // that plays is stopped first).
  bool Play(OutputSystem& system, int device);
  // No end callback follows. Waits for the thread unless it is the caller
  // or busy in the end callback, which may take its time.
  void Stop();

 private:
  void Run(std::shared_ptr<PlaybackStream> self);

  const AudioHandle handle_;
  const PcmAudio pcm_;
  std::mutex mutex_;
  AudioHandle sync_ = 0;
  SyncProc proc_ = nullptr;
  void* user_ = nullptr;
  bool stopped_ = false;
  bool inCallback_ = false;
  std::unique_ptr<OutputDevice> device_;
  std::thread thread_;
  HANDLE wake_;
  HANDLE stop_;
};

}  // namespace audio
