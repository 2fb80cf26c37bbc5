/*
 * Runs the energy endpointer over whole frames and derives the start, end and completion of speech
 * from changes between successive statuses. StartSession clears the state and begins noise
 * estimation, during which the status does not move; SetUserInputMode then lets frames be judged.
 * Time is counted from the samples processed, not from a clock.
 */
#include "speech/speech_endpointer.h"

#include <vector>

namespace audio {

EndpointerParams SpeechDetectorParams() {
  EndpointerParams params;
  // Has to match kFrameSize: 320 samples at 16000 Hz last 20 ms.
  params.framePeriod = 0.02f;
  params.frameDuration = 0.02f;
  params.decisionThreshold = 1000.0f;
  params.sampleRate = static_cast<float>(SpeechEndpointer::kSampleRate);
  return params;
}

SpeechEndpointer::SpeechEndpointer() {
  energy_.Init(SpeechDetectorParams());
  Reset();
}

// Leaves the configured silence lengths and the energy endpointer alone; StartSession restarts the
// latter.
void SpeechEndpointer::Reset() {
  oldStatus_ = kEpPreSpeech;
  waitingForPossiblyComplete_ = false;
  waitingForComplete_ = false;
  speechPreviouslyDetected_ = false;
  speechInputComplete_ = false;
  audioFrameTime_ = 0;
  speechStartTime_ = -1;
  speechEndTime_ = -1;
}

void SpeechEndpointer::StartSession() {
  Reset();
  energy_.Restart();
  energy_.SetEnvironmentEstimationMode();
}

void SpeechEndpointer::SetUserInputMode() { energy_.SetUserInputMode(); }

void SpeechEndpointer::EndSession() { energy_.EndSession(); }

EndpointerStatus SpeechEndpointer::ProcessAudio(const AudioChunk& chunk, float* decibels) {
  const uint32_t count = chunk.NumSamples();
  if (count < static_cast<uint32_t>(kFrameSize)) return kEpPreSpeech;
  std::vector<int16_t> frame(kFrameSize);
  EndpointerStatus status = kEpPreSpeech;
  // Samples after the last whole frame are not carried over: a chunk of 700 yields two frames and
  // leaves 60 unused.
  for (uint32_t first = 0; first + kFrameSize <= count; first += kFrameSize) {
    for (int i = 0; i < kFrameSize; ++i) frame[i] = chunk.SampleAt(first + i);
    energy_.ProcessAudioFrame(audioFrameTime_, frame.data(), kFrameSize, decibels);
    audioFrameTime_ += static_cast<EndpointerTime>(kFrameSize) * 1000000 / kSampleRate;

    EndpointerTime time = 0;
    status = energy_.GetStatus(&time);
    // Speech that resumes cancels a pending completion, but the start time stays that of the first
    // confirmed onset.
    if (status == kEpSpeechPresent && oldStatus_ == kEpPossibleOnset) {
      speechEndTime_ = -1;
      waitingForPossiblyComplete_ = false;
      waitingForComplete_ = false;
      if (!speechPreviouslyDetected_) {
        speechPreviouslyDetected_ = true;
        speechStartTime_ = time;
      }
    }
    if (status == kEpPreSpeech && oldStatus_ == kEpPossibleOffset) {
      speechEndTime_ = time;
      waitingForPossiblyComplete_ = true;
      waitingForComplete_ = true;
    }
    // This is the session's time, not the length of the speech: nothing completes in the first 1.7
    // s.
    if (time > speechInputMinimumLength_) {
      if (waitingForPossiblyComplete_ && time - speechEndTime_ > possiblyCompleteSilenceLength_)
        waitingForPossiblyComplete_ = false;
      if (waitingForComplete_) {
        const bool longSpeech = longSpeechCompleteSilenceLength_ > 0 && longSpeechLength_ > 0 &&
                                time - speechStartTime_ > longSpeechLength_;
        const EndpointerTime required =
            longSpeech ? longSpeechCompleteSilenceLength_ : completeSilenceLength_;
        // The comparison is strict: with an end at 3.0 s and 0.5 s required, the frame at 3.5 s is
        // not enough and the one at 3.52 s completes the input. The flag then stays set until
        // Reset.
        if (time - speechEndTime_ > required) {
          waitingForComplete_ = false;
          speechInputComplete_ = true;
        }
      }
    }
    oldStatus_ = status;
  }
  return status;
}

}  // namespace audio
