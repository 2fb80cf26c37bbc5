/*
 * Turns recognition callbacks, which arrive on the recognizer's queue thread, into messages posted
 * to the window. enabled_ gates the posts: Stop clears it before aborting, while Finish clears it
 * only after StopCapture, so that the final text still goes out.
 */
#include "speech/speech_to_text.h"

#include "foundation/window_messages.h"

namespace audio {

void SpeechToText::Start(const std::wstring& language) {
  Stop();
  SpeechConfig config;
  config.language = language;
  config.profanityFilter = true;
  config.continuous = true;
  config.interimResults = true;
  enabled_ = true;
  recognizer_ = std::make_unique<SpeechRecognizer>(this, config);
  recognizer_->Start();
}

void SpeechToText::Stop() {
  enabled_ = false;
  if (recognizer_) {
    recognizer_->Abort();
    recognizer_.reset();
  }
  accumulated_.clear();
}

void SpeechToText::Finish() {
  if (recognizer_) {
    recognizer_->StopCapture();
    enabled_ = false;
    recognizer_.reset();
  }
  enabled_ = false;
  accumulated_.clear();
}

void SpeechToText::OnResults(const SpeechRecognitionResults& results) {
  if (!CanPost()) return;
  std::wstring current;
  if (!results.empty() && !results[0].hypotheses.empty())
    current = results[0].hypotheses[0].transcript;
  // Final text is kept and provisional text only shown: after a final "good " a provisional "mor"
  // posts "good mor", and the next result replaces just the "mor".
  if (!results.empty() && !results[0].provisional) {
    accumulated_ += current;
    current.clear();
  }
  auto* text = new std::wstring(accumulated_ + current);
  // A failed post has no receiver to delete the string, so it is deleted here.
  if (!::PostMessageW(target_, WM_SPEECH_TEXT, reinterpret_cast<WPARAM>(text), 0)) delete text;
}

void SpeechToText::OnError(const SpeechError& error) {
  if (CanPost())
    ::PostMessageW(target_, WM_SPEECH_ERROR, static_cast<WPARAM>(error.code),
                   static_cast<LPARAM>(error.detail));
}

void SpeechToText::OnAudioLevels(float volume, float noise) {
  if (CanPost())
    ::PostMessageW(target_, WM_SPEECH_LEVEL, static_cast<WPARAM>(volume * 100),
                   static_cast<LPARAM>(noise * 100));
}

void SpeechToText::OnRecognitionEnd() {
  if (CanPost()) ::PostMessageW(target_, WM_SPEECH_END, 0, 0);
}

}  // namespace audio
