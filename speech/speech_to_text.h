// Speech input for a window: runs one recognition at a time and posts its
// running text, levels, errors and end to the window as messages.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "speech/speech_recognition_event_listener.h"
#include "speech/speech_recognizer.h"

namespace audio {

// WM_SPEECH_TEXT carries a std::wstring made with new in wParam; the window
// that receives it deletes it.
class SpeechToText : public SpeechRecognitionEventListener {
 public:
  explicit SpeechToText(HWND target = nullptr) : target_(target) {}
  SpeechToText(const SpeechToText&) = delete;
  SpeechToText& operator=(const SpeechToText&) = delete;
  ~SpeechToText() override { Stop(); }

  void SetTargetWindow(HWND target) { target_ = target; }
  // language: the service's locale code.
  void Start(const std::wstring& language);
  // The user's stop: ends the recognition at once; nothing more is posted.
  void Stop();
  // For a caller that wants the final text: ends recording and waits (at
  // most SpeechRecognizer::kFinalResultWaitMs) for the service's final
  // answer, which is posted with the end before this returns.
  void Finish();
  bool IsRunning() const { return recognizer_ && recognizer_->IsCapturingAudio(); }

  void OnRecognitionStart() override { accumulated_.clear(); }
  void OnAudioStart() override {}
  void OnEnvironmentEstimated() override {}
  void OnSoundStart() override {}
  void OnSoundEnd() override {}
  void OnAudioEnd() override {}
  void OnResults(const SpeechRecognitionResults& results) override;
  void OnError(const SpeechError& error) override;
  void OnAudioLevels(float volume, float noise) override;
  void OnRecognitionEnd() override;

 private:
  bool CanPost() const { return enabled_ && target_ && ::IsWindow(target_); }

  HWND target_;
  std::unique_ptr<SpeechRecognizer> recognizer_;
  std::wstring accumulated_;
  std::atomic<bool> enabled_{false};
};

}  // namespace audio
