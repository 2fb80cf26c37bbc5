/*
 * Streams FLAC audio up to a recognition service over one HTTP transfer and reads JSON results,
 * one per line, from a second, the two tied together by a pair id. Public calls and transfer
 * callbacks only post events; HandleEvent works through them on the task queue and moves the state
 * from idle to streaming, then to awaiting results once the audio has ended, and back to idle
 * through End. Start has to be handled before audio is accepted, and AudioChunksEnded flushes the
 * encoder and closes the upload while the download stays open for the remaining results.
 */
#include "speech/speech_recognition_engine.h"

#include <cstring>
#include <iterator>

#include "foundation/codec/crypt_handles.h"
#include "foundation/codec/hex.h"
#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "foundation/text/encoding.h"
#include "services/net/url.h"

namespace audio {
namespace {

constexpr wchar_t kUpPath[] = L"/speech-api/full-duplex/v1/up?";
constexpr wchar_t kDownPath[] = L"/speech-api/full-duplex/v1/down?";

// Values that go into the query are percent-encoded, so that a setting can
// never add parameters of its own.
std::wstring QueryValue(const std::wstring& value) {
  std::wstring wide;
  Utf8ToWide(UrlEncode(ToUtf8(value), false), wide);
  return wide;
}

// Both addresses are built from this, so the upload and the download carry the same pair value.
std::wstring CommonParameters(const SpeechServiceSettings& service, const std::wstring& pairId) {
  return L"key=" + QueryValue(service.apiKey) + L"&pair=" + QueryValue(pairId) + L"&output=json";
}

}  // namespace

// The code is the index, so the names must stay in the numeric order of the event codes.
const char* EngineEventName(int code) {
  static const char* const names[] = {"EVENT_END_RECOGNITION",     "EVENT_START_RECOGNITION",
                                      "EVENT_AUDIO_CHUNK",         "EVENT_AUDIO_CHUNKS_ENDED",
                                      "EVENT_UPSTREAM_ERROR",      "EVENT_DOWNSTREAM_ERROR",
                                      "EVENT_DOWNSTREAM_RESPONSE", "EVENT_DOWNSTREAM_CLOSED"};
  if (code < 0 || code >= static_cast<int>(std::size(names))) return "!UNKNOWN EVENT!";
  return names[code];
}

// Four tick bytes, lowest first, and four random bytes make 16 hex digits: ticks of 0x12345678
// start the id with 78563412. Without random bytes the second half is zero and an id is still
// returned.
std::wstring MakePairId() {
  uint8_t bytes[8] = {};
  const DWORD ticks = ::GetTickCount();
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(ticks >> (8 * i));
  uint8_t random[8] = {};
  codec::CryptContext provider;
  if (!provider.Acquire(PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT) ||
      !::CryptGenRandom(provider.get(), sizeof(random), random))
    std::memset(random, 0, sizeof(random));
  std::memcpy(bytes + 4, random + 4, 4);
  return BytesToLowerHex(bytes, sizeof(bytes));
}

// Takes the first alternative of each element. A missing or malformed part returns false and may
// leave the result partly filled, while an empty list is valid and gives no hypotheses, which
// ReadResults does not pass on.
bool ParseRecognitionResult(const std::wstring& text, SpeechRecognitionResult& result) {
  result = SpeechRecognitionResult();
  if (text.empty()) return false;
  std::unique_ptr<json::Value> root = json::Parse(text);
  const json::Object* object = nullptr;
  if (!root || !root->GetObject(&object)) return false;
  json::Array* list = nullptr;
  if (!object->GetArray(L"result", &list)) return false;
  for (size_t i = 0; i < list->Count(); ++i) {
    json::Object* element = nullptr;
    if (!list->GetObject(i, &element)) return false;
    bool final = false;
    // Once one element is final the whole result is, and later elements cannot make it provisional
    // again.
    if (result.provisional && element->GetBool(L"final", &final)) result.provisional = !final;
    json::Array* alternatives = nullptr;
    json::Object* first = nullptr;
    if (!element->GetArray(L"alternative", &alternatives) || alternatives->Count() == 0 ||
        !alternatives->GetObject(0, &first))
      return false;
    SpeechHypothesis hypothesis;
    // An alternative without a confidence falls back to the stability of its element, and then to
    // 0.
    if (!first->GetDouble(L"confidence", &hypothesis.confidence) &&
        !element->GetDouble(L"stability", &hypothesis.confidence))
      hypothesis.confidence = 0;
    first->GetString(L"transcript", &hypothesis.transcript);
    result.hypotheses.push_back(std::move(hypothesis));
  }
  return true;
}

std::wstring BuildUploadUrl(const SpeechServiceSettings& service, const SpeechConfig& config,
                            const std::wstring& pairId) {
  std::wstring url = service.baseAddress + kUpPath + CommonParameters(service, pairId);
  url += L"&lang=" + QueryValue(config.language.empty() ? L"en-US" : config.language);
  url += config.profanityFilter ? L"&pFilter=2" : L"&pFilter=0";
  url += L"&maxAlternatives=1&app=chromium";
  // Exactly one of the two modes is sent.
  url += config.continuous ? L"&continuous" : L"&endpoint=1";
  if (config.interimResults) url += L"&interim";
  return url;
}

std::wstring BuildDownloadUrl(const SpeechServiceSettings& service, const std::wstring& pairId) {
  return service.baseAddress + kDownPath + CommonParameters(service, pairId);
}

// A queue passed in is borrowed and is not stopped here; without one the engine starts its own.
// The done event resets itself once a wait has consumed it.
SpeechRecognitionEngine::SpeechRecognitionEngine(Delegate* delegate, base::ThreadTaskQueue* queue)
    : delegate_(delegate),
      service_(GetSpeechServiceSettings()),
      doneEvent_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      queue_(queue) {
  if (!queue_) {
    ownQueue_ = std::make_unique<base::ThreadTaskQueue>();
    ownQueue_->Start();
    queue_ = ownQueue_.get();
  }
}

SpeechRecognitionEngine::~SpeechRecognitionEngine() {
  // Comes first because the end event it posts still needs a running queue.
  Stop(true);
  // The transfers post to the queue from their threads; they must be over
  // before an own queue goes.
  upstream_.Close();
  downstream_.Close();
  if (ownQueue_) ownQueue_->Stop();
  ownQueue_.reset();
  encoder_.Clear();
}

void SpeechRecognitionEngine::Post(SpeechEvent event) {
  queue_->PostTask(new SpeechEventTask(this, std::move(event)));
}

void SpeechRecognitionEngine::Post(int code) {
  SpeechEvent event;
  event.code = code;
  Post(std::move(event));
}

void SpeechRecognitionEngine::Start() {
  // Cleared before posting, or HandleEvent would take the start for one that a stop had overtaken.
  stopped_ = false;
  Post(kEngineStartRecognition);
}

// The state leaves idle only when the queue handles the start, so audio pushed before that is
// dropped.
void SpeechRecognitionEngine::PushAudio(const AudioChunk& chunk) {
  if (state_ == kEngineIdle || stopped_) return;
  SpeechEvent event;
  event.code = kEngineAudioChunk;
  event.chunk = chunk;
  Post(std::move(event));
}

void SpeechRecognitionEngine::AudioChunksEnded() { Post(kEngineAudioChunksEnded); }

// Waiting is bounded by kStopWaitMs and skipped if no streams were opened since the last wait. If
// the engine has already ended, the event is still set and the wait returns at once. Waiting on
// the queue's own thread would hold up the very event that ends it.
void SpeechRecognitionEngine::Stop(bool wait) {
  stopped_ = true;
  // Posted even while idle, where it is ignored: a start already running on
  // the queue opens the streams after this look at the state, and the end
  // must follow it.
  Post(kEngineEndRecognition);
  if (wait && awaitingDone_) {
    ::WaitForSingleObject(doneEvent_.get(), kStopWaitMs);
    awaitingDone_ = false;
  }
}

// An event not listed for the current state is ignored, such as an audio chunk that arrives after
// the end of the audio.
void SpeechRecognitionEngine::HandleEvent(const SpeechEvent& event) {
  inTransition_ = true;
  switch (state_) {
    case kEngineIdle:
      // A start that a stop overtook opens no streams.
      if (event.code == kEngineStartRecognition && !stopped_) StartStreams();
      break;
    case kEngineStreaming:
      switch (event.code) {
        case kEngineAudioChunk:
          UploadAudio(event.chunk);
          break;
        case kEngineAudioChunksEnded:
          FinishUpload();
          state_ = kEngineAwaitingResults;
          break;
        case kEngineDownstreamResponse:
          if (!ReadResults(event.chunk)) End(kSpeechErrorNetwork);
          break;
        case kEngineEndRecognition:
          End(kSpeechErrorNone);
          break;
        case kEngineUpstreamError:
        case kEngineDownstreamError:
        // A download that closes while audio is still going up is an error; once the upload has
        // finished, the same event is the normal end.
        case kEngineDownstreamClosed:
          End(kSpeechErrorNetwork);
          break;
      }
      break;
    case kEngineAwaitingResults:
      switch (event.code) {
        case kEngineDownstreamResponse:
          if (!ReadResults(event.chunk)) End(kSpeechErrorNetwork);
          break;
        case kEngineDownstreamClosed:
          delegate_->OnEngineResults({});
          End(kSpeechErrorNone);
          break;
        case kEngineEndRecognition:
          End(kSpeechErrorNone);
          break;
        case kEngineUpstreamError:
        case kEngineDownstreamError:
          End(kSpeechErrorNetwork);
          break;
      }
      break;
  }
  inTransition_ = false;
}

// The reset drops a signal left by an earlier run, which would let a later Stop return too soon.
void SpeechRecognitionEngine::StartStreams() {
  ::ResetEvent(doneEvent_.get());
  awaitingDone_ = true;
  const std::wstring pairId = MakePairId();
  // Has to be cleared before the download starts, because the transfer's callbacks read and
  // advance it.
  downstreamConsumed_ = 0;
  pendingText_.clear();
  state_ = kEngineStreaming;

  HttpRequestParams down(BuildDownloadUrl(service_, pairId), L"", 0, nullptr, 0, this);
  // A stream that cannot even start would otherwise never report.
  if (!downstream_.Perform(down)) Post(kEngineDownstreamError);

  HttpRequestParams up(BuildUploadUrl(service_, config_, pairId),
                       L"Content-Type: " + FlacEncoder::ContentType(), 0, nullptr, 0, this);
  // The length of the audio is not known in advance, so the body goes out in chunks.
  up.chunked = true;
  if (!upstream_.Perform(up)) Post(kEngineUpstreamError);
}

void SpeechRecognitionEngine::UploadAudio(const AudioChunk& chunk) {
  // Chunks still queued when Stop is called are skipped instead of encoded.
  if (stopped_ || chunk.empty()) return;
  encoder_.Encode(chunk);
  PushEncodedOutput();
}

void SpeechRecognitionEngine::PushEncodedOutput() {
  AudioChunk encoded;
  // The encoder gathers samples into blocks, so a chunk may yield no output yet, and then nothing
  // is pushed.
  if (encoder_.TakeOutput(encoded)) upstream_.PushUploadChunk(encoded.data(), encoded.size());
}

// Appends 100 ms of 16-bit samples, 3200 bytes at 16000 Hz. This also sets up the FLAC stream if
// no audio came before. Finish must precede the push so that the last frames are included, and the
// empty chunk goes last to mark the end of the upload.
void SpeechRecognitionEngine::FinishUpload() {
  AudioChunk silence;
  silence.Allocate(sampleRate_ * 100 / 1000 * 2);
  encoder_.Encode(silence);
  encoder_.Finish();
  PushEncodedOutput();
  upstream_.PushUploadChunk(nullptr, 0);
}

// An unfinished line waits in pendingText_ for the next read: after one complete line and half of
// another, only the half is kept. Lines are split as bytes and converted whole, so a character cut
// between two reads stays intact. A bad line discards the rest, though results from earlier lines
// have already been delivered.
bool SpeechRecognitionEngine::ReadResults(const AudioChunk& bytes) {
  pendingText_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Each object of the download ends a line; several may come in one read
  // and one may be split over two.
  size_t begin = 0;
  for (size_t end; (end = pendingText_.find('\n', begin)) != std::string::npos; begin = end + 1) {
    std::string line = pendingText_.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::wstring text;
    SpeechRecognitionResult result;
    if (!Utf8ToWide(line, text) || !ParseRecognitionResult(text, result)) {
      pendingText_.clear();
      return false;
    }
    if (!result.hypotheses.empty()) delegate_->OnEngineResults({result});
  }
  pendingText_.erase(0, begin);
  return true;
}

// The delegate hears of an error before the streams close. Finishing the encoder lets the next run
// set up a new stream, and Clear throws away the frames that it writes. The event is set last, so
// a waiting Stop resumes only after everything is closed and the state is idle.
void SpeechRecognitionEngine::End(int error) {
  if (error != kSpeechErrorNone) delegate_->OnEngineError({error, 0});
  upstream_.Close();
  downstream_.Close();
  encoder_.Finish();
  encoder_.Clear();
  pendingText_.clear();
  state_ = kEngineIdle;
  ::SetEvent(doneEvent_.get());
}

void SpeechRecognitionEngine::OnComplete(net::CurlHandle* transfer) { OnTransfer(transfer, true); }

void SpeechRecognitionEngine::OnDownloadProgress(net::CurlHandle* transfer, int64_t, int64_t) {
  OnTransfer(transfer, false);
}

void SpeechRecognitionEngine::OnTransfer(net::CurlHandle* transfer, bool complete) {
  const bool ok = transfer->GetResponseCode() == 200;
  // A successful upload needs no event, since the end of the recognition is decided by the
  // download.
  if (transfer == &upstream_) {
    if (!ok) Post(kEngineUpstreamError);
    return;
  }
  if (!ok) {
    Post(kEngineDownstreamError);
    return;
  }
  ByteArray body;
  transfer->GetResponseBody(body);
  // The body holds everything received so far, so only the new tail is posted: with 300 bytes
  // consumed and 500 present, the event carries 200.
  if (body.size() > downstreamConsumed_) {
    SpeechEvent event;
    event.code = kEngineDownstreamResponse;
    event.chunk = AudioChunk(body.data() + downstreamConsumed_,
                             static_cast<uint32_t>(body.size() - downstreamConsumed_));
    downstreamConsumed_ = static_cast<uint32_t>(body.size());
    Post(std::move(event));
  }
  // Posted after the last bytes, so they are read before the close ends the recognition.
  if (complete) Post(kEngineDownstreamClosed);
}

}  // namespace audio
