// What speech input asks for and what it gets back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

struct SpeechConfig {
  // The service's locale code of the spoken language.
  std::wstring language = L"en-US";
  bool profanityFilter = false;
  // Keep listening after pauses.
  bool continuous = true;
  // Ask the service for provisional results.
  bool interimResults = true;
};

struct SpeechHypothesis {
  std::wstring transcript;
  double confidence = 0;
};

struct SpeechRecognitionResult {
  std::vector<SpeechHypothesis> hypotheses;
  // Until the service declares the result final.
  bool provisional = true;
};

using SpeechRecognitionResults = std::vector<SpeechRecognitionResult>;

enum SpeechErrorCode : int32_t {
  kSpeechErrorNone = 0,
  // Nothing was said within 8 seconds.
  kSpeechErrorNoSpeech = 1,
  kSpeechErrorAborted = 2,
  // Detail 1: no microphone input; 0: the recorder failed.
  kSpeechErrorAudioCapture = 3,
  // The service failed or answered what cannot be read.
  kSpeechErrorNetwork = 4,
};

struct SpeechError {
  int32_t code = kSpeechErrorNone;
  int32_t detail = 0;
};

}  // namespace audio
