// The client of the online recognition service: a chunked upload of FLAC
// audio and a download of JSON results, tied together by a pairing id, run
// as a small state machine on a task queue.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/base/thread_task_queue.h"
#include "platform/win/unique_handle.h"
#include "services/net/curl_handle.h"
#include "services/net/http_delegate.h"
#include "speech/audio_chunk.h"
#include "speech/flac_encoder.h"
#include "speech/speech_event_task.h"
#include "speech/speech_service_settings.h"
#include "speech/speech_types.h"

namespace audio {

enum EngineEvent : int {
  kEngineEndRecognition = 0,
  kEngineStartRecognition = 1,
  kEngineAudioChunk = 2,
  kEngineAudioChunksEnded = 3,
  kEngineUpstreamError = 4,
  kEngineDownstreamError = 5,
  kEngineDownstreamResponse = 6,
  kEngineDownstreamClosed = 7,
};
const char* EngineEventName(int code);

enum EngineState : int { kEngineIdle = 0, kEngineStreaming = 1, kEngineAwaitingResults = 2 };

// 8 bytes as 16 lowercase hex digits: the tick count, little-endian, then
// four random bytes.
std::wstring MakePairId();
// One JSON object of the download; false when it is not one the service
// writes.
bool ParseRecognitionResult(const std::wstring& text, SpeechRecognitionResult& result);
std::wstring BuildUploadUrl(const SpeechServiceSettings& service, const SpeechConfig& config,
                            const std::wstring& pairId);
std::wstring BuildDownloadUrl(const SpeechServiceSettings& service, const std::wstring& pairId);

class SpeechRecognitionEngine : public net::HttpDelegate, private SpeechEventTarget {
 public:
  class Delegate {
   public:
    // All on the engine's queue.
    virtual void OnEngineResults(const SpeechRecognitionResults& results) = 0;
    virtual void OnEngineEndOfSpeech() = 0;
    virtual void OnEngineError(const SpeechError& error) = 0;
    virtual ~Delegate() = default;
  };

  static constexpr uint32_t kSampleRate = 16000;
  static constexpr DWORD kStopWaitMs = 10000;

  // Without a queue the engine runs one of its own. The service settings
  // are the process-wide ones.
  SpeechRecognitionEngine(Delegate* delegate, base::ThreadTaskQueue* queue);
  SpeechRecognitionEngine(const SpeechRecognitionEngine&) = delete;
  SpeechRecognitionEngine& operator=(const SpeechRecognitionEngine&) = delete;
  ~SpeechRecognitionEngine() override;

  void SetConfig(const SpeechConfig& config) { config_ = config; }
  void SetServiceSettings(const SpeechServiceSettings& service) { service_ = service; }

  void Start();
  // Ignored until the streams are open, and once stopped.
  void PushAudio(const AudioChunk& chunk);
  void AudioChunksEnded();
  // With wait, blocks until the recognition has ended (at most kStopWaitMs).
  // Never wait on the engine's own queue.
  void Stop(bool wait);
  bool IsRecognizing() const { return state_ != kEngineIdle; }

  // net::HttpDelegate, on the transfer threads.
  void OnComplete(net::CurlHandle* transfer) override;
  void OnDownloadProgress(net::CurlHandle* transfer, int64_t received, int64_t total) override;

 private:
  void HandleEvent(const SpeechEvent& event) override;
  void Post(SpeechEvent event);
  void Post(int code);
  void OnTransfer(net::CurlHandle* transfer, bool complete);

  void StartStreams();
  void UploadAudio(const AudioChunk& chunk);
  void FinishUpload();
  void PushEncodedOutput();
  // False when the text cannot be read, which ends the recognition.
  bool ReadResults(const AudioChunk& bytes);
  void End(int error);

  Delegate* delegate_;
  SpeechConfig config_;
  SpeechServiceSettings service_;
  net::CurlHandle upstream_;
  net::CurlHandle downstream_;
  FlacEncoder encoder_;
  std::atomic<bool> stopped_{false};
  bool inTransition_ = false;
  // Written by the download's transfer thread only.
  uint32_t downstreamConsumed_ = 0;
  uint32_t sampleRate_ = kSampleRate;
  // Downloaded bytes after the last whole line; kept as bytes so that a
  // character split between two reads survives.
  std::string pendingText_;
  platform::Handle doneEvent_;
  std::atomic<bool> awaitingDone_{false};
  base::ThreadTaskQueue* queue_;
  std::unique_ptr<base::ThreadTaskQueue> ownQueue_;
  std::atomic<int> state_{kEngineIdle};
};

}  // namespace audio
