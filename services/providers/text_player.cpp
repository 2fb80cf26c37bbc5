/*
 * Reads a text aloud in chunks, each fetched as audio from a listening service and played through
 * BASS. Speak stores the text and plays the first chunk; when a stream ends, OnStreamEnd asks
 * PlayNextChunk for the next, until the text is used up, Stop is called or an error ends the
 * reading. The lock guards the state that these threads share, and a session number lets slow work
 * notice that its reading is over. Fetching, decoding and calls to observers happen outside the
 * lock.
 */
#include "services/providers/text_player.h"

#include <objbase.h>
#include <shlwapi.h>

#include <cstring>
#include <mutex>

#include "foundation/settings/options.h"
#include "foundation/text/encoding.h"
#include "foundation/window_messages.h"
#include "services/script/script.h"
#include "services/script/service_result.h"
#include "services/script/services_factory.h"

namespace {

// wcschr also finds the terminating NUL of the string, so a zero character has to be excluded.
bool IsCutPunctuation(wchar_t c) { return std::wcschr(L"?.,;:!", c) != nullptr && c != 0; }

// The East Asian and full-width counterparts of the marks above, with full-width brackets as well.
bool IsWidePunctuation(wchar_t c) {
  switch (c) {
    case 0x3001:
    case 0x3002:
    case 0xFF01:
    case 0xFF08:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
      return true;
    default:
      return false;
  }
}

}  // namespace

TextPlayer::TextPlayer() = default;

TextPlayer::~TextPlayer() {
  const AudioHandle stream = TakeStream();
  if (stream) BASS_StreamFree(stream);
  if (initialisations_ > 0) {
    BASS_Free();
    initialisations_ = 0;
  }
}

std::wstring TextPlayer::NormaliseText(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'\n' || c == L'\r' || c == L'\t' || c == 0x3000) c = L' ';
    // A run of blanks shrinks to one space: "a\r\n\tb" becomes "a b".
    if (c == L' ' && !out.empty() && out.back() == L' ') continue;
    out.push_back(c);
  }
  return out;
}

bool TextPlayer::TakeChunk(const std::wstring& text, size_t& position, std::wstring& chunk) {
  chunk.clear();
  if (position >= text.size()) return false;
  while (position < text.size() && ::iswspace(text[position])) ++position;
  // A rest made of blanks alone counts as the end of the text.
  if (position >= text.size()) return false;
  size_t length = text.size() - position;
  if (length >= kMaxChunk) {
    length = kMaxChunk;
    const wchar_t* window = text.c_str() + position;
    bool (*const rules[])(wchar_t) = {&IsCutPunctuation, &IsWidePunctuation,
                                      [](wchar_t c) { return c == L' '; }};
    // The rules are tried in turn, each from the window's end backwards, so a comma at 120 wins
    // over a space at 180. Cuts before index 100 are refused to avoid tiny chunks; when no rule
    // finds a place, the chunk is cut at kMaxChunk.
    for (auto rule : rules) {
      size_t cut = 0;
      for (size_t i = kMaxChunk - 1; i >= 100 && !cut; --i)
        if (rule(window[i])) cut = i;
      if (cut) {
        // The mark stays with its chunk: a cut at 150 gives 151 characters.
        length = cut + 1;
        break;
      }
    }
  }
  chunk = text.substr(position, length);
  position += length;
  return true;
}

void TextPlayer::AddObserver(common::TextPlayerObserver* observer) {
  base::AddObserver(observers_, observer);
}

void TextPlayer::RemoveObserver(common::TextPlayerObserver* observer) {
  base::RemoveObserver(observers_, observer);
}

ServicesFactory& TextPlayer::Services() const {
  return services_ ? *services_ : GetServicesFactory();
}

uint64_t TextPlayer::HashRequest(const std::wstring& text, LanguageId language,
                                 ServiceId listen) const {
  std::string bytes;
  WideToUtf8(text, bytes);
  // Language and service are part of the request, so the same text in another language counts as a
  // new one.
  const uint32_t tail[2] = {static_cast<uint32_t>(language), listen};
  bytes.append(reinterpret_cast<const char*>(tail), sizeof(tail));
  // If hashing fails, the tick count takes its place, which is unlikely to equal the previous
  // request's hash.
  uint64_t hash = 0;
  if (FAILED(::HashData(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                        reinterpret_cast<BYTE*>(&hash), sizeof(hash))))
    hash = ::GetTickCount();
  return hash;
}

bool TextPlayer::Speak(const std::wstring& text, LanguageId language, ServiceId service) {
  if (text.empty() || playing_) return false;

  bool slow = false;
  uint64_t request = lastRequest_;
  if (GetOptions().enable_slower_listening) {
    const ServiceInfo* listen = Services().GetListenService();
    const uint64_t hash = HashRequest(text, language, listen ? listen->GetId() : 0);
    // Repeating a request alternates the speed: normal first, then slow, then normal again.
    slow = !slow_ && hash == lastRequest_;
    request = hash;
  }

  // The device is opened afresh for each reading; the count makes sure that BASS_Free answers a
  // successful BASS_Init.
  if (initialisations_ > 0) {
    BASS_Free();
    initialisations_ = 0;
  }
  if (BASS_Init(-1, 44100, 0, nullptr, nullptr)) ++initialisations_;

  uint32_t session = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Asked again under the lock, because another call may have started a reading since the first
    // look.
    if (playing_) return false;
    slow_ = slow;
    lastRequest_ = request;
    text_ = NormaliseText(text);
    position_ = 0;
    service_ = service;
    language_ = language;
    // A new number for each reading. The later steps carry it along and give up once IsCurrent
    // rejects it.
    session = ++session_;
    playing_ = true;
  }
  // The mutex is not recursive, so an observer that calls Stop from here would deadlock if the
  // lock were still held.
  for (auto* observer : observers_) observer->OnPlaybackStarted();
  // The first chunk is fetched on the calling thread, so Speak returns after that fetch.
  PlayNextChunk(session);
  return true;
}

void TextPlayer::Stop() {
  AudioHandle stream = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!playing_) return;
    playing_ = false;
    // Moving the number on makes a fetch that is still under way drop its audio when it comes
    // back.
    ++session_;
    stream = TakeStream();
    text_.clear();
    position_ = 0;
  }
  if (stream) BASS_StreamFree(stream);
  NotifyStopped();
}

bool TextPlayer::StopIfSpeaking() {
  if (!playing_) return false;
  Stop();
  return true;
}

// Leaves 0 behind, so that a handle goes to one caller, who must free it. While playback can run,
// callers hold the lock.
AudioHandle TextPlayer::TakeStream() {
  const AudioHandle stream = stream_;
  stream_ = 0;
  return stream;
}

bool TextPlayer::EndPlayback(uint32_t session) {
  AudioHandle stream = 0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Of several calls for one reading just the first passes, so observers hear of the stop once.
    if (!IsCurrent(session)) return false;
    playing_ = false;
    stream = TakeStream();
  }
  if (stream) BASS_StreamFree(stream);
  NotifyStopped();
  return true;
}

void TextPlayer::NotifyStopped() {
  for (auto* observer : observers_) observer->OnPlaybackStopped();
}

void TextPlayer::PlayNextChunk(uint32_t session) {
  ChunkRequest request;
  AudioHandle finished = 0;
  bool used_up = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!IsCurrent(session)) return;
    // The stream that has just ended is taken out here and freed after the lock is released.
    finished = TakeStream();
    if (TakeChunk(text_, position_, request.chunk)) {
      request.session = session;
      request.service = service_;
      request.language = language_;
      request.slow = slow_;
    } else {
      playing_ = false;
      used_up = true;
    }
  }
  if (finished) BASS_StreamFree(finished);
  if (used_up) {
    NotifyStopped();
    return;
  }

  ByteArray audio;
  // This may take long and runs without the lock, so Stop can end the reading meanwhile.
  int code = FetchChunkAudio(request, audio);
  if (code == kNoListenService) {
    // Nothing can be read: back to the stopped state, without a message.
    EndPlayback(session);
    return;
  }
  if (code == services::kServiceOk) {
    const PlayResult played = PlayAudio(session, audio);
    // Either the chunk plays and OnStreamEnd goes on from there, or the session is gone and
    // whoever ended it has told the observers.
    if (played != PlayResult::kFailed) return;
    code = kCannotPlay;
  }
  // A reading stopped while its chunk was fetched reports nothing.
  if (EndPlayback(session)) ReportError(code);
}

int TextPlayer::FetchChunkAudio(ChunkRequest& request, ByteArray& audio) {
  const ServiceInfo* service = request.service ? Services().FindService(request.service) : nullptr;
  // A requested service that is unknown or cannot read aloud is replaced by the default listening
  // service.
  if (!service || !service->HasCapability(kCapabilityListen))
    service = Services().GetListenService();
  if (!service) return kNoListenService;
  if (request.chunk.empty()) return services::kServiceBadArgument;

  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int result = services::kServiceOk;
  {
    // The inner block destroys the script before COM is closed for this thread.
    services::Script script;
    result = script.Load(service, true);
    if (result == services::kServiceOk && !IsLanguage(request.language)) {
      LanguageId detected = request.language;
      result = script.DetectLanguage(request.chunk, detected);
      if (result == services::kServiceOk) {
        request.language = detected;
        // Later chunks of the same reading use it.
        std::lock_guard<std::mutex> hold(lock_);
        if (IsCurrent(request.session)) language_ = detected;
      }
    }
    if (result == services::kServiceOk) {
      if (!service->HasCapability(kCapabilityListen)) {
        result = services::kServiceNoCapability;
      } else {
        LanguageId language = request.language;
        if (!IsLanguage(language)) result = script.DetectLanguage(request.chunk, language);
        if (result == services::kServiceOk)
          result = script.FetchListenAudio(request.chunk, language, request.slow, audio);
      }
    }
  }
  // A failed CoInitializeEx, as on a thread already set to another COM mode, must not be balanced
  // by a CoUninitialize.
  if (SUCCEEDED(com)) ::CoUninitialize();
  return result;
}

TextPlayer::PlayResult TextPlayer::PlayAudio(uint32_t session, ByteArray& audio) {
  if (audio.empty()) return PlayResult::kFailed;  // EndPlayback tells whether it still matters
  // The layer decodes the whole buffer here, which takes a while: outside
  // the lock, so that Stop never waits for it.
  const AudioHandle stream = BASS_StreamCreateFile(true, audio.data(), 0, audio.size(), 0);
  AudioHandle previous = 0;
  PlayResult result = PlayResult::kFailed;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!IsCurrent(session)) {
      result = PlayResult::kSessionGone;
    } else if (stream) {
      // Installed and started in one step with Stop shut out: a Stop either
      // finds the stream and frees it, or came first and it never plays.
      previous = TakeStream();
      // BASS plays straight from this memory, so the player must hold the buffer for as long as
      // the stream lives.
      audio_.swap(audio);  // the moved buffer keeps its address
      stream_ = stream;
      // Set before the start, so that the end of a very short stream is not missed.
      BASS_ChannelSetSync(stream, kSyncEnd | kSyncOnce, 0, &TextPlayer::OnStreamEnd, this);
      if (BASS_ChannelPlay(stream, true)) return PlayResult::kPlaying;
      // The start failed: the handle is withdrawn so that nobody else frees it, and it is freed
      // below.
      stream_ = 0;
    }
  }
  if (previous) BASS_StreamFree(previous);
  if (stream) BASS_StreamFree(stream);
  return result;
}

void CALLBACK TextPlayer::OnStreamEnd(AudioHandle sync, AudioHandle channel, uint32_t data,
                                      void* user) {
  auto* player = static_cast<TextPlayer*>(user);
  uint32_t session = 0;
  {
    std::lock_guard<std::mutex> hold(player->lock_);
    // A stream that was freed or replaced meanwhile belongs to no reading.
    if (!player->playing_ || channel != player->stream_) return;
    session = player->session_;
  }
  // Called after the lock is released, since PlayNextChunk takes it again. The next chunk is thus
  // fetched on the thread BASS used for this callback.
  player->PlayNextChunk(session);
}

void TextPlayer::ReportError(int code) {
  HWND window =
      errorWindow_ ? errorWindow_ : ::FindWindowW(L"Verbalynx_ApplicationWindow", nullptr);
  // Posted, not sent, so the playing thread does not wait for the window; without a window the
  // error is dropped.
  if (window) ::PostMessageW(window, WM_SHOW_SERVICE_ERROR, static_cast<WPARAM>(code), 0);
}

TextPlayer& GetTextPlayer() {
  static TextPlayer player;
  return player;
}
