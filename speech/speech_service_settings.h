// Where the online recognition service is and the key it is asked with.
// Both are settings of the program, never part of its code.
#pragma once

#include <string>

namespace audio {

struct SpeechServiceSettings {
  // Scheme and host, without a trailing slash.
  std::wstring baseAddress;
  // 39 letters, digits, hyphens and underscores.
  std::wstring apiKey;
};

// The process-wide copy that new recognitions read.
void SetSpeechServiceSettings(const SpeechServiceSettings& settings);
SpeechServiceSettings GetSpeechServiceSettings();

}  // namespace audio
