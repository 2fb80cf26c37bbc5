// One event of a recognition on its way to the state machine that handles
// it, on that machine's task queue.
#pragma once

#include <utility>

#include "foundation/base/runnable.h"
#include "speech/audio_chunk.h"
#include "speech/speech_types.h"

namespace audio {

struct SpeechEvent {
  int code = 0;
  // Audio samples, or downloaded bytes; the event's own copy.
  AudioChunk chunk;
  SpeechRecognitionResults results;
  SpeechError error;
};

class SpeechEventTarget {
 public:
  virtual void HandleEvent(const SpeechEvent& event) = 0;

 protected:
  ~SpeechEventTarget() = default;
};

class SpeechEventTask : public base::ITask {
 public:
  SpeechEventTask(SpeechEventTarget* target, SpeechEvent event)
      : target_(target), event_(std::move(event)) {}
  void Run() override { target_->HandleEvent(event_); }

 private:
  SpeechEventTarget* target_;
  SpeechEvent event_;
};

}  // namespace audio
