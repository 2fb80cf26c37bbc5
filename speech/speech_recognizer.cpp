/*
 * Turns three sources of events into one recognition: the caller's Start, StopCapture and Abort,
 * the recording thread's chunks and errors, and the engine's results and errors. Each is posted to
 * queue_, where HandleEvent first measures and uploads audio, then lets Transition choose the next
 * state and tell the listener. The engine shares that queue, so nothing run there may wait for it.
 * StopCapture and Abort block on doneEvent_, set once the listener has heard of the end. Ended is
 * final, so another recognition needs a new object.
 */
#include "speech/speech_recognizer.h"

#include <algorithm>
#include <iterator>

namespace audio {
namespace {

constexpr float kLevelTop = 0.97916669f;
// 300 ms and 8 s of 16 kHz audio, as the sample count times 1000.
constexpr uint64_t kEstimationSamplesX1000 = 4799992;
// Scaling the count keeps the comparison in integers: 4800 samples give 4800000, the first
// multiple above 4799992, and 128000 samples give 128000000, the first to reach 127999993.
constexpr uint64_t kNoSpeechSamplesX1000 = 127999993;
// The recording thread hands over in chunks; this bounds the wait for the
// recognition to wind down after it was given up.
constexpr DWORD kAbortWaitMs = 25000;

bool HasHypothesis(const SpeechRecognitionResults& results) {
  return std::any_of(results.begin(), results.end(),
                     [](const SpeechRecognitionResult& r) { return !r.hypotheses.empty(); });
}

}  // namespace

const char* RecognizerEventName(int code) {
  static const char* const names[] = {
      "EVENT_ABORT",         "EVENT_START",        "EVENT_STOP_CAPTURE", "EVENT_AUDIO_DATA",
      "EVENT_ENGINE_RESULT", "EVENT_ENGINE_ERROR", "EVENT_AUDIO_ERROR"};
  if (code < 0 || code >= static_cast<int>(std::size(names))) return "!UNKNOWN EVENT!";
  return names[code];
}

// 30 dB maps to 0 and the cut-off lies at about 90.3 dB, where the quotient reaches kLevelTop; 60
// dB gives 30 / 61.59, about 0.49.
float ScaleDecibels(float decibels) {
  const float v = (decibels - 30.0f) / 61.5931892f;
  return std::clamp(v, 0.0f, kLevelTop);
}

bool IsClipped(const AudioChunk& chunk) {
  uint32_t clipped = 0;
  for (uint32_t i = 0; i < chunk.NumSamples(); ++i) {
    const int16_t sample = chunk.SampleAt(i);
    if (sample < -32766 || sample > 32766) ++clipped;
  }
  // The size is in bytes and a sample takes two, so a fortieth of the bytes is a twentieth of the
  // samples: 3200 bytes hold 1600 samples and need 81 clipped ones.
  return clipped > chunk.size() / 40;
}

SpeechRecognizer::SpeechRecognizer(SpeechRecognitionEventListener* listener,
                                   const SpeechConfig& config, RecordingBackend& backend)
    : listener_(listener),
      backend_(backend),
      recorder_(backend),
      doneEvent_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  if (config.continuous) {
    endpointer_.set_complete_silence_length(15000000);
    endpointer_.set_long_speech_complete_silence_length(-1);
    endpointer_.set_long_speech_length(0);
  } else {
    endpointer_.set_complete_silence_length(500000);
    endpointer_.set_long_speech_complete_silence_length(1000000);
    endpointer_.set_long_speech_length(3000000);
  }
  queue_.Start();
  engine_ = std::make_unique<SpeechRecognitionEngine>(this, &queue_);
  engine_->SetConfig(config);
}

SpeechRecognizer::~SpeechRecognizer() {
  // The order matters: the recorder stops first so that no more chunks are posted, the engine is
  // waited for while the queue it needs still runs, and only then do the queue and the engine go.
  // Because of that wait, the destructor must not run on the queue thread.
  recorder_.Stop();
  recorder_.Clear();
  engine_->Stop(true);
  queue_.Stop();
  engine_.reset();
  endpointer_.EndSession();
}

void SpeechRecognizer::Post(SpeechEvent event) {
  queue_.PostTask(new SpeechEventTask(this, std::move(event)));
}

void SpeechRecognizer::Post(int code) {
  SpeechEvent event;
  event.code = code;
  Post(std::move(event));
}

void SpeechRecognizer::Start() {
  startPosted_ = true;
  Post(kRecognizerStart);
}

// Must not be called from a listener callback: those run on the queue thread, which is the one
// that has to set doneEvent_.
void SpeechRecognizer::StopCapture() {
  const int state = state_;
  // A start still in the queue counts: it would begin a recording that
  // nothing stops.
  if (state == kRecognizerEnded || (state == kRecognizerIdle && !startPosted_)) return;
  Post(kRecognizerStopCapture);
  if (::WaitForSingleObject(doneEvent_.get(), finalResultWaitMs_) == WAIT_OBJECT_0) return;
  // The service has not answered: give the recognition up rather than keep
  // the caller waiting for ever.
  Post(kRecognizerAbort);
  ::WaitForSingleObject(doneEvent_.get(), kAbortWaitMs);
}

void SpeechRecognizer::Abort() {
  const int state = state_;
  if (state == kRecognizerEnded || (state == kRecognizerIdle && !startPosted_)) return;
  // Raised before the post so that HandleEvent discards audio and results already queued. A
  // discarded start leaves the state idle, and the abort then ends the recognition without an
  // error.
  aborting_ = true;
  Post(kRecognizerAbort);
  // The queue drops what lies before the abort, so this is short; bounded
  // all the same should the queue thread be held up.
  ::WaitForSingleObject(doneEvent_.get(), kAbortWaitMs);
}

bool SpeechRecognizer::IsCapturingAudio() const {
  const int state = state_;
  return state >= kRecognizerStarting && state <= kRecognizerRecognizing;
}

void SpeechRecognizer::OnData(AudioRecorder*, const AudioChunk* chunk) {
  SpeechEvent event;
  event.code = kRecognizerAudioData;
  event.chunk = *chunk;
  Post(std::move(event));
}

void SpeechRecognizer::OnError(AudioRecorder*, int) { Post(kRecognizerAudioError); }

void SpeechRecognizer::OnEngineResults(const SpeechRecognitionResults& results) {
  SpeechEvent event;
  event.code = kRecognizerEngineResult;
  event.results = results;
  Post(std::move(event));
}

void SpeechRecognizer::OnEngineError(const SpeechError& error) {
  SpeechEvent event;
  event.code = kRecognizerEngineError;
  event.error = error;
  Post(std::move(event));
}

void SpeechRecognizer::HandleEvent(const SpeechEvent& event) {
  if (aborting_ && event.code != kRecognizerAbort) return;
  inTransition_ = true;
  // Audio is counted and measured before the transition, which decides by numSamples_ and by what
  // the endpointer found in this very chunk.
  if (event.code == kRecognizerAudioData) AudioStep(event.chunk);
  state_ = Transition(event);
  inTransition_ = false;
}

void SpeechRecognizer::AudioStep(const AudioChunk& chunk) {
  const int state = state_;
  if (state != kRecognizerEnded) numSamples_ += chunk.size() / 2;
  if (state < kRecognizerEstimatingNoise || state > kRecognizerRecognizing) return;
  endpointer_.ProcessAudio(chunk, &lastDecibels_);
  if (state == kRecognizerAwaitingSpeech || state == kRecognizerRecognizing)
    UpdateLevels(chunk, lastDecibels_);
  engine_->PushAudio(chunk);
}

void SpeechRecognizer::UpdateLevels(const AudioChunk& chunk, float decibels) {
  const float v = ScaleDecibels(decibels);
  // The level rises at once but falls by 70 percent of the gap: from 0.8 toward 0.2 it goes to
  // 0.38. A clipped chunk reports 1 without changing level_, so the next one falls from the
  // measured value.
  level_ += (v - level_) * (v > level_ ? 1.0f : 0.7f);
  const float noise = ScaleDecibels(endpointer_.NoiseLevelDecibels());
  listener_->OnAudioLevels(IsClipped(chunk) ? 1.0f : level_, noise);
}

// next is written only when this returns true. The starting and final-result states count on that:
// they ignore the return value and hand back next, preset to the current state.
bool SpeechRecognizer::EndOnFailure(const SpeechEvent& event, RecognizerState& next) {
  switch (event.code) {
    case kRecognizerAbort:
      next = End({kSpeechErrorAborted, 0});
      return true;
    case kRecognizerEngineError:
      next = End(event.error);
      return true;
    case kRecognizerAudioError:
      next = End({kSpeechErrorAudioCapture, 0});
      return true;
  }
  return false;
}

RecognizerState SpeechRecognizer::Transition(const SpeechEvent& event) {
  const RecognizerState state = this->state();
  RecognizerState next = state;
  switch (state) {
    case kRecognizerIdle:
      if (event.code == kRecognizerStart) return StartRecording();
      if (event.code == kRecognizerAbort || event.code == kRecognizerStopCapture) return End({});
      return state;

    case kRecognizerStarting:
      if (event.code == kRecognizerAudioData) {
        engine_->Start();
        listener_->OnAudioStart();
        // The engine is still idle here, its start being queued behind this
        // event, so this first chunk is not uploaded.
        engine_->PushAudio(event.chunk);
        return kRecognizerEstimatingNoise;
      }
      if (event.code == kRecognizerStopCapture) return End({});
      EndOnFailure(event, next);
      return next;

    case kRecognizerEstimatingNoise:
    case kRecognizerAwaitingSpeech:
    case kRecognizerRecognizing:
      if (EndOnFailure(event, next)) return next;
      if (event.code == kRecognizerStopCapture) return StopCaptureStep();
      if (event.code == kRecognizerEngineResult) return InterimResults(event.results);
      if (event.code != kRecognizerAudioData) return state;
      if (state == kRecognizerEstimatingNoise) {
        if (numSamples_ * 1000 <= kEstimationSamplesX1000) return state;
        endpointer_.SetUserInputMode();
        listener_->OnEnvironmentEstimated();
        return kRecognizerAwaitingSpeech;
      }
      if (state == kRecognizerAwaitingSpeech) {
        if (endpointer_.speech_previously_detected()) {
          listener_->OnSoundStart();
          return kRecognizerRecognizing;
        }
        // numSamples_ is not reset after the noise estimate, so the eight seconds without speech
        // run from the first chunk.
        if (numSamples_ * 1000 >= kNoSpeechSamplesX1000) return End({kSpeechErrorNoSpeech, 0});
        return state;
      }
      // engineEndOfSpeech_ is a flag and not an event, so the service's word takes effect with the
      // next chunk handled in this state.
      if (endpointer_.speech_input_complete() || engineEndOfSpeech_) return StopCaptureStep();
      return state;

    case kRecognizerAwaitingFinalResult:
      if (event.code == kRecognizerEngineResult) return FinalResults(event.results);
      EndOnFailure(event, next);
      return next;

    case kRecognizerEnded:
      return state;
  }
  return state;
}

RecognizerState SpeechRecognizer::StartRecording() {
  ::ResetEvent(doneEvent_.get());
  numSamples_ = 0;
  level_ = 0;
  engineEndOfSpeech_ = false;
  // Told before the microphone is looked for, so that a missing one still reaches the listener as
  // a start, an error and an end.
  listener_->OnRecognitionStart();

  int microphone = -1;
  for (int input = 0;; ++input) {
    const uint32_t type = backend_.RecordGetInput(input);
    if (type == kNoInput) break;
    if ((type & kInputTypeMask) == kInputTypeMicrophone) {
      microphone = input;
      break;
    }
  }
  if (microphone < 0) return End({kSpeechErrorAudioCapture, 1});
  backend_.RecordSelectInput(microphone);

  endpointer_.Reset();
  endpointer_.StartSession();
  // A recorder that cannot start reports it, and the error ends the
  // recognition.
  recorder_.Start(this);
  return kRecognizerStarting;
}

RecognizerState SpeechRecognizer::InterimResults(const SpeechRecognitionResults& results) {
  const RecognizerState state = this->state();
  // A result can come before the local detector has found speech, and the state then jumps ahead
  // to recognizing. The switch to user input is made here because Transition's own branch for it
  // is passed over.
  if (state == kRecognizerEstimatingNoise) {
    endpointer_.SetUserInputMode();
    listener_->OnEnvironmentEstimated();
  } else if (state == kRecognizerAwaitingSpeech) {
    listener_->OnSoundStart();
  }
  listener_->OnResults(results);
  return kRecognizerRecognizing;
}

RecognizerState SpeechRecognizer::StopCaptureStep() {
  recorder_.Stop();
  engine_->AudioChunksEnded();
  if (state() == kRecognizerRecognizing) listener_->OnSoundEnd();
  listener_->OnAudioEnd();
  return kRecognizerAwaitingFinalResult;
}

RecognizerState SpeechRecognizer::FinalResults(const SpeechRecognitionResults& results) {
  // One provisional entry keeps the recognition waiting. An empty list has none, so it ends the
  // recognition with no results reported.
  const bool provisional =
      std::any_of(results.begin(), results.end(),
                  [](const SpeechRecognitionResult& r) { return r.provisional; });
  if (provisional) {
    listener_->OnResults(results);
    return kRecognizerAwaitingFinalResult;
  }
  // Does not wait, since this already runs on the queue that the engine needs to finish.
  engine_->Stop(false);
  if (HasHypothesis(results)) listener_->OnResults(results);
  state_ = kRecognizerEnded;
  listener_->OnRecognitionEnd();
  ::SetEvent(doneEvent_.get());
  return kRecognizerEnded;
}

RecognizerState SpeechRecognizer::End(const SpeechError& error) {
  // The state reached decides what to undo: the engine is started only on leaving the starting
  // state, and the recorder has already stopped when the final result is awaited. An abort while
  // recognizing reports sound end, audio end, error 2 and recognition end, in that order.
  const int state = state_;
  if (state >= kRecognizerStarting && state <= kRecognizerRecognizing) recorder_.Stop();
  if (state >= kRecognizerEstimatingNoise && state <= kRecognizerAwaitingFinalResult)
    engine_->Stop(false);
  if (state == kRecognizerRecognizing) listener_->OnSoundEnd();
  if (state >= kRecognizerEstimatingNoise && state <= kRecognizerRecognizing)
    listener_->OnAudioEnd();
  if (error.code != kSpeechErrorNone) listener_->OnError(error);
  // Whoever hears of the end sees the recognizer ended.
  state_ = kRecognizerEnded;
  listener_->OnRecognitionEnd();
  ::SetEvent(doneEvent_.get());
  return kRecognizerEnded;
}

}  // namespace audio
