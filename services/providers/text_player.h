// Reads a text aloud with the audio of a listen service: the text is cut into
// chunks of at most 200 characters, the service's script fetches the audio of
// one chunk at a time, and the audio layer plays it. The first chunk is
// fetched on the caller's thread, every later one on the audio layer's thread
// from the end callback of the one before.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/languages/language_table.h"
#include "foundation/service_registry/service_info.h"
#include "foundation/text/byte_array.h"
#include "platform/audio/audio_library.h"
#include "services/providers/text_player_observer.h"

class ServicesFactory;

class TextPlayer {
 public:
  static constexpr size_t kMaxChunk = 200;
  // A fetch that found no listen service; nothing plays and nothing is shown.
  static constexpr int kNoListenService = 1;
  // Audio the layer could not open or play.
  static constexpr int kCannotPlay = 9;

  TextPlayer();
  TextPlayer(const TextPlayer&) = delete;
  TextPlayer& operator=(const TextPlayer&) = delete;
  ~TextPlayer();

  bool Speak(const std::wstring& text, LanguageId language, ServiceId service);
  void Stop();
  bool StopIfSpeaking();
  bool IsPlaying() const { return playing_; }

  void AddObserver(common::TextPlayerObserver* observer);
  void RemoveObserver(common::TextPlayerObserver* observer);

  // Line breaks, tabs and ideographic spaces become spaces; runs of spaces
  // become one.
  static std::wstring NormaliseText(const std::wstring& text);
  // The next chunk from the position on, which moves past it; false when
  // nothing is left.
  static bool TakeChunk(const std::wstring& text, size_t& position, std::wstring& chunk);

  // Tests: the registry asked for services (default the process-wide one) and
  // the window told of failures (default the application window).
  void SetServicesForTesting(ServicesFactory* services) { services_ = services; }
  void SetErrorWindowForTesting(HWND window) { errorWindow_ = window; }
  bool slowForTesting() const { return slow_; }

 private:
  // What one chunk's fetch needs, taken under the lock so that the fetch runs
  // without it.
  struct ChunkRequest {
    uint32_t session = 0;
    ServiceId service = 0;
    LanguageId language = 0;
    bool slow = false;
    std::wstring chunk;
  };

  static void CALLBACK OnStreamEnd(AudioHandle sync, AudioHandle channel, uint32_t data,
                                   void* user);
  void PlayNextChunk(uint32_t session);
  int FetchChunkAudio(ChunkRequest& request, ByteArray& audio);
  enum class PlayResult { kPlaying, kFailed, kSessionGone };
  // Hands the fetched audio over and starts it, unless the session ended
  // meanwhile.
  PlayResult PlayAudio(uint32_t session, ByteArray& audio);
  // Under the lock.
  bool IsCurrent(uint32_t session) const { return playing_ && session_ == session; }
  AudioHandle TakeStream();
  // Ends the session's playback and tells the observers once; false when it
  // had ended already.
  bool EndPlayback(uint32_t session);
  void NotifyStopped();
  void ReportError(int code);
  uint64_t HashRequest(const std::wstring& text, LanguageId language, ServiceId listen) const;
  ServicesFactory& Services() const;

  std::vector<common::TextPlayerObserver*> observers_;
  // Guards everything below it. Never held across a fetch, an observer call
  // or the freeing of a stream whose end callback may be waiting for it.
  mutable std::mutex lock_;
  // Each reading has its own number; a fetch or an end callback of an earlier
  // one finds it changed and leaves the current reading alone.
  uint32_t session_ = 0;
  std::wstring text_;
  size_t position_ = 0;
  ServiceId service_ = 0;
  LanguageId language_ = 0;
  ByteArray audio_;
  AudioHandle stream_ = 0;
  std::atomic<bool> playing_{false};
  bool slow_ = false;
  uint64_t lastRequest_ = 0;
  int initialisations_ = 0;
  ServicesFactory* services_ = nullptr;
  HWND errorWindow_ = nullptr;
};

TextPlayer& GetTextPlayer();
