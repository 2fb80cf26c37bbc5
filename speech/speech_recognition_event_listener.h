// What a recognition reports, step by step, on the recognizer's queue
// thread.
#pragma once

#include "speech/speech_types.h"

namespace audio {

class SpeechRecognitionEventListener {
 public:
  virtual void OnRecognitionStart() = 0;
  virtual void OnAudioStart() = 0;
  virtual void OnEnvironmentEstimated() = 0;
  virtual void OnSoundStart() = 0;
  virtual void OnSoundEnd() = 0;
  virtual void OnAudioEnd() = 0;
  virtual void OnResults(const SpeechRecognitionResults& results) = 0;
  virtual void OnError(const SpeechError& error) = 0;
  // Both from 0 to 1.
  virtual void OnAudioLevels(float volume, float noise) = 0;
  virtual void OnRecognitionEnd() = 0;
  virtual ~SpeechRecognitionEventListener() = default;
};

}  // namespace audio
