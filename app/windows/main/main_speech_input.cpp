/*
 * Puts the speech recognizer behind the SpeechInput interface, so that its user needs no knowledge
 * of the recognizer's own type.
 */
#include "app/windows/main/main_speech_input.h"

#include "speech/speech_to_text.h"

namespace windows {
namespace {

class RecognizerSpeechInput : public SpeechInput {
 public:
  void Start(HWND target, const std::wstring& language) override {
    // Set before the start, so the recognizer has its target window when recognition begins.
    speech_.SetTargetWindow(target);
    speech_.Start(language);
  }
  void Stop() override { StopSpeechRecognizer(speech_); }
  bool IsRunning() const override { return speech_.IsRunning(); }

 private:
  audio::SpeechToText speech_;
};

}  // namespace

std::unique_ptr<SpeechInput> CreateRecognizerSpeechInput() {
  return std::make_unique<RecognizerSpeechInput>();
}

void StopSpeechRecognizer(audio::SpeechToText& speech) { speech.Stop(); }

}  // namespace windows
