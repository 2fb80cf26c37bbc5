// Finds where the user starts and stops speaking: cuts audio chunks into
// 20 ms frames for the energy endpointer and turns its status changes into
// the start and end of speech and the decision that the input is complete.
#pragma once

#include <cstdint>

#include "speech/audio_chunk.h"
#include "speech/energy_endpointer.h"

namespace audio {

class SpeechEndpointer {
 public:
  static constexpr int kSampleRate = 16000;
  static constexpr int kFrameSize = 320;

  SpeechEndpointer();

  void Reset();
  // Starts a session in noise-estimation mode.
  void StartSession();
  void SetUserInputMode();
  void EndSession();
  // The status after the last whole frame; decibels gets that frame's level
  // and is left alone when the chunk holds no whole frame.
  EndpointerStatus ProcessAudio(const AudioChunk& chunk, float* decibels);

  // The silence rules of the recognition (microseconds; -1 switches the
  // long-speech rule off).
  void set_complete_silence_length(EndpointerTime length) { completeSilenceLength_ = length; }
  void set_long_speech_complete_silence_length(EndpointerTime length) {
    longSpeechCompleteSilenceLength_ = length;
  }
  void set_long_speech_length(EndpointerTime length) { longSpeechLength_ = length; }

  bool speech_previously_detected() const { return speechPreviouslyDetected_; }
  bool speech_input_complete() const { return speechInputComplete_; }
  float NoiseLevelDecibels() const { return AmplitudeToDecibels(energy_.noiseLevel()); }
  const EnergyEndpointer& energy() const { return energy_; }

 private:
  EndpointerTime speechInputMinimumLength_ = 1700000;
  EndpointerTime possiblyCompleteSilenceLength_ = 1000000;
  EndpointerTime completeSilenceLength_ = 500000;
  EndpointerTime longSpeechCompleteSilenceLength_ = -1;
  EndpointerTime longSpeechLength_ = -1;
  EndpointerTime speechStartTime_ = -1;
  EndpointerTime speechEndTime_ = -1;
  EndpointerTime audioFrameTime_ = 0;
  EndpointerStatus oldStatus_ = kEpPreSpeech;
  bool waitingForPossiblyComplete_ = false;
  bool waitingForComplete_ = false;
  bool speechPreviouslyDetected_ = false;
  bool speechInputComplete_ = false;
  EnergyEndpointer energy_;
};

// The parameters speech input runs the energy endpointer with.
EndpointerParams SpeechDetectorParams();

}  // namespace audio
