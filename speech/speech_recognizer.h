// One recognition from the microphone: records, lets the speech detector
// follow the noise floor and find where speech starts and ends, streams the
// audio to the recognition service and reports every step to a listener.
// Every event is handled on the recognizer's own task queue, so the state
// machine never runs on two threads at once.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "foundation/base/thread_task_queue.h"
#include "platform/win/unique_handle.h"
#include "speech/audio_recorder.h"
#include "speech/recording_backend.h"
#include "speech/speech_endpointer.h"
#include "speech/speech_event_task.h"
#include "speech/speech_recognition_engine.h"
#include "speech/speech_recognition_event_listener.h"
#include "speech/speech_types.h"

namespace audio {

enum RecognizerState : int {
  kRecognizerIdle = 0,
  kRecognizerStarting = 1,
  kRecognizerEstimatingNoise = 2,
  kRecognizerAwaitingSpeech = 3,
  kRecognizerRecognizing = 4,
  kRecognizerAwaitingFinalResult = 5,
  kRecognizerEnded = 6,
};

enum RecognizerEvent : int {
  kRecognizerAbort = 0,
  kRecognizerStart = 1,
  kRecognizerStopCapture = 2,
  kRecognizerAudioData = 3,
  kRecognizerEngineResult = 4,
  kRecognizerEngineError = 5,
  kRecognizerAudioError = 6,
};
const char* RecognizerEventName(int code);

// The volume shown for a chunk, from 0 to a little below 1.
float ScaleDecibels(float decibels);
// More than one in twenty samples at the ends of the range.
bool IsClipped(const AudioChunk& chunk);

class SpeechRecognizer : public AudioRecorder::Delegate,
                         public SpeechRecognitionEngine::Delegate,
                         private SpeechEventTarget {
 public:
  // How long StopCapture waits for the service's final answer before it
  // gives the recognition up.
  static constexpr DWORD kFinalResultWaitMs = 15000;

  SpeechRecognizer(SpeechRecognitionEventListener* listener, const SpeechConfig& config,
                   RecordingBackend& backend = CurrentRecordingBackend());
  SpeechRecognizer(const SpeechRecognizer&) = delete;
  SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;
  ~SpeechRecognizer() override;

  void Start();
  // The two ways to stop. Abort is what the user's stop needs: the
  // recognition ends at once (error 2 to the listener, then the end), events
  // still queued are dropped and nothing waits for the service. StopCapture
  // is for a caller that wants the final text: it ends recording and blocks
  // until the service's final answer has ended the recognition, at most
  // kFinalResultWaitMs before it aborts.
  void Abort();
  void StopCapture();
  bool IsCapturingAudio() const;
  void set_final_result_wait(DWORD milliseconds) { finalResultWaitMs_ = milliseconds; }
  RecognizerState state() const { return static_cast<RecognizerState>(state_.load()); }

  // AudioRecorder::Delegate, on the recording thread.
  void OnData(AudioRecorder* recorder, const AudioChunk* chunk) override;
  void OnError(AudioRecorder* recorder, int code) override;
  // SpeechRecognitionEngine::Delegate, on the queue.
  void OnEngineResults(const SpeechRecognitionResults& results) override;
  void OnEngineEndOfSpeech() override { engineEndOfSpeech_ = true; }
  void OnEngineError(const SpeechError& error) override;

 private:
  void Post(SpeechEvent event);
  void Post(int code);
  void HandleEvent(const SpeechEvent& event) override;
  void AudioStep(const AudioChunk& chunk);
  void UpdateLevels(const AudioChunk& chunk, float decibels);
  RecognizerState Transition(const SpeechEvent& event);
  // The failures that every capturing state handles alike; false for other
  // events.
  bool EndOnFailure(const SpeechEvent& event, RecognizerState& next);

  RecognizerState StartRecording();
  RecognizerState InterimResults(const SpeechRecognitionResults& results);
  RecognizerState StopCaptureStep();
  RecognizerState FinalResults(const SpeechRecognitionResults& results);
  RecognizerState End(const SpeechError& error);

  SpeechRecognitionEventListener* listener_;
  std::unique_ptr<SpeechRecognitionEngine> engine_;
  SpeechEndpointer endpointer_;
  RecordingBackend& backend_;
  AudioRecorder recorder_;
  uint64_t numSamples_ = 0;
  float level_ = 0;
  float lastDecibels_ = -2000;
  bool inTransition_ = false;
  std::atomic<bool> engineEndOfSpeech_{false};
  std::atomic<int> state_{kRecognizerIdle};
  std::atomic<bool> startPosted_{false};
  // Set by Abort: the queue skips everything up to the abort itself.
  std::atomic<bool> aborting_{false};
  DWORD finalResultWaitMs_ = kFinalResultWaitMs;
  platform::Handle doneEvent_;
  base::ThreadTaskQueue queue_;
};

}  // namespace audio
