/*
 * Keeps one copy of the settings behind a mutex and returns it by value, so a later change cannot
 * alter what a reader already holds.
 */
#include "speech/speech_service_settings.h"

#include <mutex>

namespace audio {
namespace {

std::mutex g_mutex;

SpeechServiceSettings& Stored() {
  static SpeechServiceSettings settings;
  return settings;
}

}  // namespace

void SetSpeechServiceSettings(const SpeechServiceSettings& settings) {
  std::lock_guard<std::mutex> hold(g_mutex);
  Stored() = settings;
}

SpeechServiceSettings GetSpeechServiceSettings() {
  std::lock_guard<std::mutex> hold(g_mutex);
  return Stored();
}

}  // namespace audio
