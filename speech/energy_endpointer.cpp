/*
 * Rates each frame by its loudness against an adaptive threshold and moves a speech status
 * according to how much speech the recent decisions add up to. ProcessAudioFrame is the centre:
 * FrameRms gives the level, HistoryRing stores the decision, RingSum over several windows moves
 * the status, and then the threshold and noise level adapt for the next frame. Init has to come
 * before the first frame, because it sizes the ring and sets the limits that Restart and the
 * status rules use.
 */
#include "speech/energy_endpointer.h"

#include <algorithm>
#include <cmath>

namespace audio {

// Adding a half before the cast rounds a non-negative value: 0.02f is slightly under 0.02, and
// truncation alone would give 19999 instead of 20000.
EndpointerTime SecondsToMicroseconds(double seconds) {
  return static_cast<EndpointerTime>(seconds * 1000000.0 + 0.5);
}

float AmplitudeToDecibels(float amplitude) {
  return amplitude > 1e-100 ? 20.0f * std::log10(amplitude) : -2000.0f;
}

float FrameRms(const int16_t* samples, int count) {
  if (count <= 0) return 0;
  int64_t sum = 0;
  int64_t squares = 0;
  for (int i = 0; i < count; ++i) {
    sum += samples[i];
    squares += static_cast<int64_t>(samples[i]) * samples[i];
  }
  // Subtracting the squared mean removes a constant offset: samples 3 and 5 have mean 4 and mean
  // square 17, so the variance is 1. Rounding can push a tiny variance below zero, hence the clamp
  // before the root.
  const double mean = static_cast<double>(sum) / count;
  const double variance = static_cast<double>(squares) / count - mean * mean;
  return static_cast<float>(std::sqrt(std::max(variance, 0.0)));
}

void HistoryRing::Reset(int size) {
  // At least one entry is kept, so the modulo in Insert never divides by zero.
  entries_.assign(std::max(size, 1), Entry());
  insertionIndex_ = 0;
}

void HistoryRing::Insert(EndpointerTime time, bool decision) {
  entries_[insertionIndex_] = {time, decision};
  insertionIndex_ = (insertionIndex_ + 1) % static_cast<int>(entries_.size());
}

// A C++ remainder keeps the sign of the dividend, so size is added before the second modulo: with
// size 8, index 0 and places 0, -1 becomes 7.
int HistoryRing::Back(int places) const {
  const int size = static_cast<int>(entries_.size());
  return ((insertionIndex_ - 1 - places) % size + size) % size;
}

EndpointerTime HistoryRing::NewestTime() const {
  return entries_.empty() ? -1 : entries_[Back(0)].time;
}

// The interval between two entries counts as speech when the later one does. The interval that
// reaches the start counts whole, so 20 ms frames can give 0.16 s for a 0.15 s window. Unfilled
// entries have time -1, which ends the walk.
double HistoryRing::RingSum(double duration) const {
  if (entries_.empty()) return 0;
  const EndpointerTime end = entries_[Back(0)].time;
  const EndpointerTime start = std::max<EndpointerTime>(end - SecondsToMicroseconds(duration), 0);
  if (end <= start) return 0;
  EndpointerTime sum = 0;
  const int size = static_cast<int>(entries_.size());
  for (int places = 1; places < size; ++places) {
    const Entry& entry = entries_[Back(places)];
    const Entry& later = entries_[Back(places - 1)];
    if (later.decision) sum += later.time - entry.time;
    if (entry.time <= start) break;
  }
  return sum * 1e-6;
}

void EnergyEndpointer::Init(const EndpointerParams& params) {
  params_ = params;
  // The most speech the offset window may still hold when the end is confirmed: 0.15 - 0.12 leaves
  // 0.03 s with the defaults.
  offsetConfirmLimit_ =
      std::max(0.0, static_cast<double>(params_.offsetWindow) - params_.offsetConfirmDuration);
  maxWindow_ = std::max({params_.onsetWindow, params_.speechOnWindow, params_.offsetWindow});
  historySize_ = static_cast<int>(maxWindow_ / params_.framePeriod + 0.5);
  fastUpdateFrames_ = static_cast<int64_t>(params_.fastUpdateDuration / params_.framePeriod);
  Restart();
}

void EnergyEndpointer::Restart() {
  status_ = kEpPreSpeech;
  decisionThreshold_ = params_.decisionThreshold;
  rmsAdapt_ = decisionThreshold_;
  noiseLevel_ = decisionThreshold_ * 0.5f;
  frameCounter_ = 0;
  userInputStartTime_ = 0;
  history_.Reset(historySize_);
  estimatingEnvironment_ = false;
}

// Starts the contamination period at the last processed frame, not at the moment of the call.
void EnergyEndpointer::SetUserInputMode() {
  userInputStartTime_ = currentTime_;
  estimatingEnvironment_ = false;
}

EndpointerStatus EnergyEndpointer::GetStatus(EndpointerTime* time) const {
  if (time) *time = history_.NewestTime();
  return status_;
}

void EnergyEndpointer::ProcessAudioFrame(EndpointerTime time, const int16_t* samples, int count,
                                         float* decibels) {
  currentTime_ = time;
  const float rms = FrameRms(samples, count);
  if (!estimatingEnvironment_) {
    bool decision = false;
    // Frames within the contamination period are stored as non-speech however loud they are, so
    // they cannot trigger an onset.
    if (time - userInputStartTime_ >= SecondsToMicroseconds(params_.contaminationRejectionPeriod))
      decision = rms > decisionThreshold_;
    history_.Insert(time, decision);

    // At most one transition happens per frame, so a possible onset lasts at least until the next
    // frame. SpeechEndpointer compares successive statuses and depends on seeing it.
    switch (status_) {
      case kEpPreSpeech:
        if (history_.RingSum(params_.onsetWindow) > params_.onsetDetectDuration)
          status_ = kEpPossibleOnset;
        break;
      case kEpPossibleOnset: {
        const double onset = history_.RingSum(params_.onsetWindow);
        if (onset > params_.onsetConfirmDuration)
          status_ = kEpSpeechPresent;
        else if (onset <= params_.onsetDetectDuration)
          status_ = kEpPreSpeech;
        break;
      }
      case kEpSpeechPresent:
        if (history_.RingSum(params_.speechOnWindow) < params_.onMaintainDuration)
          status_ = kEpPossibleOffset;
        break;
      case kEpPossibleOffset:
        if (history_.RingSum(params_.offsetWindow) <= offsetConfirmLimit_)
          status_ = kEpPreSpeech;
        else if (history_.RingSum(params_.speechOnWindow) >= params_.onMaintainDuration)
          status_ = kEpSpeechPresent;
        break;
      default:
        break;
    }

    if (!decision && status_ == kEpPreSpeech) {
      // With a steady level this settles at twice the rms, since 0.02 of the threshold then equals
      // 0.04 of the rms: a level of 100 leads to 200.
      decisionThreshold_ = 0.98f * decisionThreshold_ + 0.04f * rms;
      rmsAdapt_ = decisionThreshold_;
    } else if (decision && status_ == kEpSpeechPresent) {
      if (rmsAdapt_ > rms)
        rmsAdapt_ = 0.99f * rmsAdapt_ + 0.01f * rms;
      else
        rmsAdapt_ = 0.95f * rmsAdapt_ + 0.05f * rms;
      // During speech the threshold drifts towards 0.3 of the adapted level plus the noise: 1000
      // and 100 give 400.
      decisionThreshold_ = 0.9f * decisionThreshold_ + 0.1f * (0.3f * rmsAdapt_ + noiseLevel_);
    }
    decisionThreshold_ = std::max(decisionThreshold_, params_.minDecisionThreshold);
  }

  if (frameCounter_ >= fastUpdateFrames_) {
    // Noise rises by 0.1% of the difference per frame but falls by 5%, so speech hardly lifts it.
    if (noiseLevel_ < rms)
      noiseLevel_ = 0.999f * noiseLevel_ + 0.001f * rms;
    else
      noiseLevel_ = 0.95f * noiseLevel_ + 0.05f * rms;
  } else {
    // The first frame has alpha 0 and sets the noise level outright; later frames weigh less and
    // less.
    const float alpha = static_cast<float>(frameCounter_) / static_cast<float>(fastUpdateFrames_);
    noiseLevel_ = alpha * noiseLevel_ + (1 - alpha) * rms;
  }
  if (estimatingEnvironment_ || frameCounter_ < fastUpdateFrames_)
    decisionThreshold_ = std::max(2 * noiseLevel_, params_.minDecisionThreshold);

  ++frameCounter_;
  if (decibels) *decibels = AmplitudeToDecibels(rms);
}

}  // namespace audio
