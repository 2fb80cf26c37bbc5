/*
 * Checks the player that reads text aloud by fetching audio for one chunk after another. The first
 * tests cover how text is normalised and cut. The others run a real script service whose audio
 * comes from the loopback server, with a fake output in place of the sound device. An observer
 * counts starts and stops and signals an event, and errors arrive as a message posted to a hidden
 * window. Playback goes on after Speak returns, so the tests wait for the event where the end
 * matters.
 */
#include "services/providers/text_player.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "services/script/services_factory.h"
#include "tests/platform/audio/audio_fixture.h"
#include "tests/platform/audio/fake_output.h"
#include "tests/services/script/script_fixture.h"
#include "tests/support/test_paths.h"

namespace {

std::wstring Repeat(wchar_t c, size_t n) { return std::wstring(n, c); }

// A chunk has at most 200 characters and the mark it is cut at belongs to it, so a comma at index
// 180 gives 181. Marks before index 100 do not count, which avoids very short chunks. A blank is
// used if that range holds no punctuation, even if the blank comes later than the punctuation
// would.
TEST(TextPlayerChunkTest, CutsAtTheLastPunctuationThenSpaceInTheSecondHundred) {
  struct Case {
    std::wstring text;
    size_t first;  // length of the first chunk
  } cases[] = {
      {Repeat(L'a', 150), 150},
      // full stop at 120, comma at 180: the comma wins, it is the last
      {Repeat(L'a', 120) + L"." + Repeat(L'a', 59) + L"," + Repeat(L'a', 269), 181},
      // the only full stop lies before 100; the space at 170 cuts
      {Repeat(L'a', 50) + L"." + Repeat(L'a', 119) + L" " + Repeat(L'a', 129), 171},
      // ideographic full stop beats a later space
      {Repeat(L'a', 140) + L"\x3002" + Repeat(L'a', 20) + L" " + Repeat(L'a', 100), 141},
      // nothing to cut at: all 200
      {Repeat(L'a', 450), 200},
  };
  for (const Case& c : cases) {
    size_t position = 0;
    std::wstring chunk;
    ASSERT_TRUE(TextPlayer::TakeChunk(c.text, position, chunk));
    EXPECT_EQ(c.first, chunk.size());
    // The position moves on by the chunk's length, ready for the next call.
    EXPECT_EQ(c.first, position);
  }
}

TEST(TextPlayerChunkTest, SkipsLeadingSpaceAndEndsOnTrailingSpace) {
  // Each run of white space becomes one blank, the ideographic space U+3000 included; a run at the
  // end is shortened but not removed.
  const std::wstring text = TextPlayer::NormaliseText(L"one\r\n\ttwo \x3000 ");
  EXPECT_EQ(L"one two ", text);
  size_t position = 0;
  std::wstring chunk;
  ASSERT_TRUE(TextPlayer::TakeChunk(L"  hi", position, chunk));
  EXPECT_EQ(L"hi", chunk);
  // Index 7 is the closing blank of the eight characters. Nothing but blanks is left, so the call
  // returns false instead of giving an empty chunk to fetch.
  position = 7;
  EXPECT_FALSE(TextPlayer::TakeChunk(text, position, chunk));
}

class Observer : public common::TextPlayerObserver {
 public:
  // The event resets itself when a wait succeeds, so one stop satisfies one wait.
  Observer() : stopped(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Observer() override { ::CloseHandle(stopped); }
  void OnPlaybackStarted() override { ++starts; }
  void OnPlaybackStopped() override {
    // Counted before the event is set, so a test woken by the event sees the new number.
    ++stops;
    ::SetEvent(stopped);
  }
  std::atomic<int> starts{0}, stops{0};
  HANDLE stopped;
};

// The listen service is the Primary test service; its audio comes from the
// loopback server, and a fake output plays it.
class TextPlayerTest : public script_testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Lets a repeated request alternate between normal and slow speech.
    GetOptions().enable_slower_listening = true;
    factory_.SetServicesFolderForTesting(scratch_.path());
    ASSERT_TRUE(factory_.RegisterScriptService(
        scratch_.path(), script_testing::ReadFixture(L"Primary\\Service.js")));
    player_.SetServicesForTesting(&factory_);
    player_.AddObserver(&observer_);
    window_ =
        ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    player_.SetErrorWindowForTesting(window_);
    server_.Route("/audio",
                  testing_support::Response::Text(200, audio_testing::ReadToneMp3(), "audio/mpeg"));
  }
  void TearDown() override {
    // Playback ends before the window and the services it uses are taken away.
    player_.Stop();
    ::DestroyWindow(window_);
    factory_.UnloadServices();
    GetOptions().enable_slower_listening = false;
    ScriptTest::TearDown();
  }
  // The code the player posted, or -1.
  int PostedError() {
    MSG msg;
    return ::PeekMessageW(&msg, window_, WM_SHOW_SERVICE_ERROR, WM_SHOW_SERVICE_ERROR, PM_REMOVE)
               ? static_cast<int>(msg.wParam)
               : -1;
  }

  // The fake output and the factory are declared before the player and so outlive it.
  audio_testing::ScopedFakeOutput fake_;
  testing_support::TempFolder scratch_;
  ServicesFactory factory_;
  TextPlayer player_;
  Observer observer_;
  HWND window_ = nullptr;
};

TEST_F(TextPlayerTest, ReadsEveryChunkAndStopsAtTheEnd) {
  // Cut after the full stop, at 151 characters; the blank is skipped and the 100 letters left make
  // the second chunk, hence two requests.
  const std::wstring text = Repeat(L'a', 150) + L". " + Repeat(L'b', 100);
  ASSERT_TRUE(player_.Speak(text, 17, 0));
  // A new text is refused while one is being read.
  EXPECT_FALSE(player_.Speak(L"again", 17, 0));
  ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(observer_.stopped, 20000));
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_EQ(1, observer_.starts);
  EXPECT_EQ(1, observer_.stops);
  EXPECT_EQ(2u, RequestsTo("/audio"));
  EXPECT_EQ(-1, PostedError());
}

TEST_F(TextPlayerTest, SameRequestAlternatesNormalAndSlowSpeech) {
  fake_.output.playing = false;  // keeps playing until stopped
  std::vector<bool> slow;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(player_.Speak(L"hello", 17, 0));
    slow.push_back(player_.slowForTesting());
    // Each round has to stop, since Speak refuses while the player is busy.
    EXPECT_TRUE(player_.StopIfSpeaking());
  }
  EXPECT_EQ((std::vector<bool>{false, true, false}), slow);
  EXPECT_FALSE(player_.StopIfSpeaking());
  EXPECT_EQ(3, observer_.stops);
}

TEST_F(TextPlayerTest, AudioThatCannotBeDecodedEndsPlaybackAndPostsTheError) {
  // The request succeeds but its body is no audio, so the error is the player's own code and not
  // one from the service.
  server_.Route("/audio", testing_support::Response::Text(200, "<html>busy</html>"));
  ASSERT_TRUE(player_.Speak(L"hello", 17, 0));
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_EQ(1, observer_.stops);
  EXPECT_EQ(TextPlayer::kCannotPlay, PostedError());
}

// The second chunk of the first reading is still being fetched when the user
// stops it and starts another; its late answer must not touch the new one.
TEST_F(TextPlayerTest, FetchOfAStoppedReadingNeverEndsTheNextOne) {
  // Atomic because the server's handler counts while the test polls.
  std::atomic<int> served{0};
  const std::string tone = audio_testing::ReadToneMp3();
  server_.Route("/audio", [&](const testing_support::RecordedRequest&) {
    // The second answer is late and cannot be decoded. If the player took it for part of the new
    // reading, it would stop that reading and post an error.
    if (++served == 2) {
      testing_support::Response late = testing_support::Response::Text(200, "<html>late</html>");
      late.delayMs = 1500;
      return late;
    }
    return testing_support::Response::Text(200, tone, "audio/mpeg");
  });
  ASSERT_TRUE(player_.Speak(Repeat(L'a', 150) + L". " + Repeat(L'b', 100), 17, 0));
  // Waits up to 10 seconds for the second request to reach the server, so that Stop falls in the
  // middle of the fetch.
  for (int i = 0; i < 1000 && served < 2; ++i) ::Sleep(10);
  ASSERT_EQ(2, served);
  player_.Stop();
  // The stop has been reported by now. Its event is cleared next, or the waits below would catch
  // this old stop.
  EXPECT_EQ(1, observer_.stops);
  ::ResetEvent(observer_.stopped);

  fake_.output.playing = false;  // the new reading plays until stopped
  ASSERT_TRUE(player_.Speak(L"hello", 17, 0));
  // Two requests for the first reading and one for the new.
  EXPECT_EQ(3u, RequestsTo("/audio"));
  // Well past the late answer.
  EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(observer_.stopped, 1000));
  // Together the two waits last 3 seconds, twice the delay of the late answer.
  EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(observer_.stopped, 2000));
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_EQ(1, observer_.stops);
  EXPECT_EQ(-1, PostedError());
  EXPECT_TRUE(player_.StopIfSpeaking());
  EXPECT_EQ(2, observer_.stops);
}

TEST_F(TextPlayerTest, FailedRequestPostsTheServiceCode) {
  // Here the request itself fails, so the service's code is posted, not the player's code for
  // audio it cannot play.
  server_.Route("/audio", testing_support::Response::Text(500, "no"));
  ASSERT_TRUE(player_.Speak(L"hello", 17, 0));
  EXPECT_FALSE(player_.IsPlaying());
  EXPECT_EQ(services::kServiceRequestFailed, PostedError());
}

}  // namespace
