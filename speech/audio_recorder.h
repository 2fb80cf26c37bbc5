// Records 16 kHz mono 16-bit audio from the default recording device and
// hands each captured block to a delegate, keeping a copy of the whole
// recording.
#pragma once

#include <cstdint>

#include "platform/audio/audio_library.h"
#include "speech/audio_chunk.h"
#include "speech/recording_backend.h"

namespace audio {

class AudioRecorder {
 public:
  class Delegate {
   public:
    // On the recording thread; the chunk stays the recorder's until Clear.
    virtual void OnData(AudioRecorder* recorder, const AudioChunk* chunk) = 0;
    virtual void OnError(AudioRecorder* recorder, int code) = 0;
    virtual ~Delegate() = default;
  };

  static constexpr uint32_t kSampleRate = 16000;

  // Initialises the default recording device of the backend.
  explicit AudioRecorder(RecordingBackend& backend = CurrentRecordingBackend());
  AudioRecorder(const AudioRecorder&) = delete;
  AudioRecorder& operator=(const AudioRecorder&) = delete;
  ~AudioRecorder();

  // False when already recording, or when recording cannot start (the
  // delegate then hears the backend's error code).
  bool Start(Delegate* delegate);
  void Stop();
  void Clear();

  bool recording() const { return channel_ != 0; }
  const AudioChunkList& chunks() const { return chunks_; }

 private:
  static bool CALLBACK OnRecord(AudioHandle channel, const void* buffer, uint32_t length,
                                void* self);

  AudioChunkList chunks_;
  AudioHandle channel_ = 0;
  uint32_t sampleRate_ = kSampleRate;
  Delegate* delegate_ = nullptr;
  RecordingBackend& backend_;
};

}  // namespace audio
