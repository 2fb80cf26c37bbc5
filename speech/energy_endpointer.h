// Classifies 20 ms frames of the microphone signal as speech or not against
// an energy threshold that follows the noise floor, and keeps a speech
// status with hysteresis.
#pragma once

#include <cstdint>
#include <vector>

namespace audio {

// Microseconds on the frame clock of a session; -1 is unset.
using EndpointerTime = int64_t;

struct EndpointerParams {
  float framePeriod = 0.01f;
  float frameDuration = 0.01f;
  float onsetWindow = 0.15f;
  float speechOnWindow = 0.4f;
  float offsetWindow = 0.15f;
  float offsetConfirmDuration = 0.12f;
  float decisionThreshold = 150.0f;
  float minDecisionThreshold = 50.0f;
  float fastUpdateDuration = 0.2f;
  float sampleRate = 8000.0f;
  float endpointMargin = 0.2f;
  float onsetDetectDuration = 0.09f;
  float onsetConfirmDuration = 0.075f;
  float onMaintainDuration = 0.1f;
  float minFundamentalFrequency = 57.143f;
  float maxFundamentalFrequency = 400.0f;
  float contaminationRejectionPeriod = 0.25f;
};

enum EndpointerStatus : int {
  kEpPreSpeech = 10,
  kEpPossibleOnset = 11,
  kEpSpeechPresent = 12,
  kEpPossibleOffset = 13,
  kEpPostSpeech = 14,
};

EndpointerTime SecondsToMicroseconds(double seconds);
// -2000 for an amplitude of (almost) nothing.
float AmplitudeToDecibels(float amplitude);
// The root mean square of the samples about their mean.
float FrameRms(const int16_t* samples, int count);

// The most recent frame decisions with their times.
class HistoryRing {
 public:
  void Reset(int size);
  void Insert(EndpointerTime time, bool decision);
  // Seconds of speech among the entries of the last duration.
  double RingSum(double duration) const;
  EndpointerTime NewestTime() const;

 private:
  struct Entry {
    EndpointerTime time = -1;
    bool decision = false;
  };
  // Index of the entry so many places before the newest.
  int Back(int places) const;

  std::vector<Entry> entries_;
  int insertionIndex_ = 0;
};

class EnergyEndpointer {
 public:
  EnergyEndpointer() = default;
  virtual ~EnergyEndpointer() = default;

  void Init(const EndpointerParams& params);
  void Restart();
  // decibels gets the level of the frame.
  void ProcessAudioFrame(EndpointerTime time, const int16_t* samples, int count, float* decibels);
  EndpointerStatus GetStatus(EndpointerTime* time) const;

  void SetUserInputMode();
  void SetEnvironmentEstimationMode() { estimatingEnvironment_ = true; }
  void EndSession() { status_ = kEpPostSpeech; }

  bool estimatingEnvironment() const { return estimatingEnvironment_; }
  float noiseLevel() const { return noiseLevel_; }
  float decisionThreshold() const { return decisionThreshold_; }
  EndpointerTime currentTime() const { return currentTime_; }

 private:
  EndpointerStatus status_ = kEpPreSpeech;
  EndpointerParams params_;
  double offsetConfirmLimit_ = 0;
  double maxWindow_ = 0;
  int historySize_ = 1;
  HistoryRing history_;
  float decisionThreshold_ = 0;
  float rmsAdapt_ = 0;
  float noiseLevel_ = 0;
  int64_t frameCounter_ = 0;
  int64_t fastUpdateFrames_ = 0;
  bool estimatingEnvironment_ = false;
  EndpointerTime userInputStartTime_ = 0;
  EndpointerTime currentTime_ = 0;
};

}  // namespace audio
