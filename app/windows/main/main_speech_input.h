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

// A language-pack text with the text put in for its first "%s". The pack's
// text is never used as a format, so other "%" sequences stay as they are.
std::wstring SubstituteText(const std::wstring& pattern, const std::wstring& text);

// How the user's stop reaches the recognizer; the one place that decides
// whether it waits for a final text.
void StopSpeechRecognizer(audio::SpeechToText& speech);

}  // namespace windows
