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

// Text and position are read by the thread that fetches a chunk while Stop
// may empty them on the UI thread; the lock is never held across a fetch.
std::mutex& TextLock() {
  static std::mutex lock;
  return lock;
}

bool IsCutPunctuation(wchar_t c) { return std::wcschr(L"?.,;:!", c) != nullptr && c != 0; }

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
  FreeStream();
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
    if (c == L' ' && !out.empty() && out.back() == L' ') continue;
    out.push_back(c);
  }
  return out;
}

bool TextPlayer::TakeChunk(const std::wstring& text, size_t& position, std::wstring& chunk) {
  chunk.clear();
  if (position >= text.size()) return false;
  while (position < text.size() && ::iswspace(text[position])) ++position;
  if (position >= text.size()) return false;
  size_t length = text.size() - position;
  if (length >= kMaxChunk) {
    length = kMaxChunk;
    const wchar_t* window = text.c_str() + position;
    bool (*const rules[])(wchar_t) = {&IsCutPunctuation, &IsWidePunctuation,
                                      [](wchar_t c) { return c == L' '; }};
    for (auto rule : rules) {
      size_t cut = 0;
      for (size_t i = kMaxChunk - 1; i >= 100 && !cut; --i)
        if (rule(window[i])) cut = i;
      if (cut) {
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
  const uint32_t tail[2] = {static_cast<uint32_t>(language), listen};
  bytes.append(reinterpret_cast<const char*>(tail), sizeof(tail));
  uint64_t hash = 0;
  if (FAILED(::HashData(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                        reinterpret_cast<BYTE*>(&hash), sizeof(hash))))
    hash = ::GetTickCount();
  return hash;
}

bool TextPlayer::Speak(const std::wstring& text, LanguageId language, ServiceId service) {
  if (text.empty() || playing_) return false;

  if (GetOptions().enable_slower_listening) {
    const ServiceInfo* listen = Services().GetListenService();
    const uint64_t hash = HashRequest(text, language, listen ? listen->GetId() : 0);
    slow_ = !slow_ && hash == lastRequest_;
    lastRequest_ = hash;
  } else {
    slow_ = false;
  }

  {
    std::lock_guard<std::mutex> hold(TextLock());
    text_ = NormaliseText(text);
    position_ = 0;
  }
  service_ = service;
  language_ = language;

  if (initialisations_ > 0) {
    BASS_Free();
    initialisations_ = 0;
  }
  if (BASS_Init(-1, 44100, 0, nullptr, nullptr)) ++initialisations_;

  playing_ = true;
  for (auto* observer : observers_) observer->OnPlaybackStarted();
  PlayNextChunk();
  return true;
}

void TextPlayer::Stop() {
  if (!playing_.exchange(false)) return;
  FreeStream();
  for (auto* observer : observers_) observer->OnPlaybackStopped();
  std::lock_guard<std::mutex> hold(TextLock());
  text_.clear();
  position_ = 0;
}

bool TextPlayer::StopIfSpeaking() {
  if (!playing_) return false;
  Stop();
  return true;
}

void TextPlayer::FreeStream() {
  const AudioHandle stream = stream_.exchange(0);
  if (stream) BASS_StreamFree(stream);
}

void TextPlayer::EndPlayback() {
  FreeStream();
  if (!playing_.exchange(false)) return;
  for (auto* observer : observers_) observer->OnPlaybackStopped();
}

void TextPlayer::PlayNextChunk() {
  FreeStream();
  {
    std::lock_guard<std::mutex> hold(TextLock());
    // White space alone left ends the text too.
    size_t rest = position_;
    std::wstring none;
    if (!TakeChunk(text_, rest, none)) playing_ = false;
  }
  if (!playing_) {
    for (auto* observer : observers_) observer->OnPlaybackStopped();
    return;
  }

  int code = FetchChunkAudio();
  if (!playing_) return;  // stopped while the chunk was being fetched
  if (code == kNoListenService) {
    // Nothing can be read: back to the stopped state, without a message.
    EndPlayback();
    return;
  }
  if (code == services::kServiceOk) {
    if (PlayAudio()) return;
    code = kCannotPlay;
  }
  EndPlayback();
  ReportError(code);
}

int TextPlayer::FetchChunkAudio() {
  const ServiceInfo* service = service_ ? Services().FindService(service_) : nullptr;
  if (!service || !service->HasCapability(kCapabilityListen))
    service = Services().GetListenService();
  if (!service) return kNoListenService;

  std::wstring chunk;
  {
    std::lock_guard<std::mutex> hold(TextLock());
    TakeChunk(text_, position_, chunk);
  }
  if (chunk.empty()) return services::kServiceBadArgument;

  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int result = services::kServiceOk;
  {
    services::Script script;
    result = script.Load(service, true);
    if (result == services::kServiceOk && !IsLanguage(language_)) {
      LanguageId detected = language_;
      result = script.DetectLanguage(chunk, detected);
      if (result == services::kServiceOk) language_ = detected;
    }
    if (result == services::kServiceOk) {
      if (!service->HasCapability(kCapabilityListen)) {
        result = services::kServiceNoCapability;
      } else {
        LanguageId language = language_;
        if (!IsLanguage(language)) result = script.DetectLanguage(chunk, language);
        if (result == services::kServiceOk)
          result = script.FetchListenAudio(chunk, language, slow_, audio_);
      }
    }
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return result;
}

bool TextPlayer::PlayAudio() {
  FreeStream();
  if (audio_.empty()) return false;
  const AudioHandle stream = BASS_StreamCreateFile(true, audio_.data(), 0, audio_.size(), 0);
  if (!stream) return false;
  stream_ = stream;
  BASS_ChannelSetSync(stream, kSyncEnd | kSyncOnce, 0, &TextPlayer::OnStreamEnd, this);
  return BASS_ChannelPlay(stream, true);
}

void CALLBACK TextPlayer::OnStreamEnd(AudioHandle sync, AudioHandle channel, uint32_t data,
                                      void* user) {
  auto* player = static_cast<TextPlayer*>(user);
  if (player->playing_) player->PlayNextChunk();
}

void TextPlayer::ReportError(int code) {
  HWND window =
      errorWindow_ ? errorWindow_ : ::FindWindowW(L"Verbalynx_ApplicationWindow", nullptr);
  if (window) ::PostMessageW(window, WM_SHOW_SERVICE_ERROR, static_cast<WPARAM>(code), 0);
}

TextPlayer& GetTextPlayer() {
  static TextPlayer player;
  return player;
}
