// Speech input as the main window drives it: the recognizer behind it posts
// the WM_SPEECH_* messages to the window. Tests give the window a fake.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace audio {
class SpeechToText;
}

namespace windows {

class SpeechInput {
 public:
  virtual ~SpeechInput() = default;
  // Stops a running recognition first; language is the service's locale code.
  virtual void Start(HWND target, const std::wstring& language) = 0;
  // Returns once the recognition has ended.
  virtual void Stop() = 0;
  virtual bool IsRunning() const = 0;
};

// The recognizer of the speech-input subsystem.
std::unique_ptr<SpeechInput> CreateRecognizerSpeechInput();

// How the user's stop reaches the recognizer; the one place that decides
// whether it waits for a final text.
void StopSpeechRecognizer(audio::SpeechToText& speech);

}  // namespace windows
