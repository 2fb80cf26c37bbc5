/*
 * Drives a SpeechRecognizer, and the SpeechToText layer that posts to a window, against a scripted
 * local recognition service and mostly a fake recorder, and compares what they report with exact
 * lists. A test sets the script and the signal first, then calls Start, waits for the end or for
 * some delivered blocks, and reads the recorded words, the window messages or the uploaded audio.
 * Events gathers the listener's calls under a mutex, so the test thread can read them while a
 * recognition runs. The service settings belong to the whole process, so they are emptied again
 * after use.
 */
#include "speech/speech_recognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/window_messages.h"
#include "speech/speech_to_text.h"
#include "tests/speech/fake_recognition_server.h"
#include "tests/speech/fake_recording.h"
#include "tests/speech/flac_decode.h"

namespace {

using audio::SpeechConfig;
using audio::SpeechError;
using audio::SpeechRecognitionResults;
using audio::SpeechRecognizer;
using speech_test::FakeRecognitionServer;
using speech_test::FakeRecording;
using speech_test::RecognitionScript;
using speech_test::ResultLine;

// Keeps the low byte of each character, which is enough for the ASCII texts the scripts send.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += static_cast<char>(c);
  return out;
}

// The listener's calls as words, levels apart.
struct Events : audio::SpeechRecognitionEventListener {
  // A manual-reset event, unset at first: once the recognition has ended it stays set, so
  // WaitEnded succeeds however late or often it is called.
  Events() : ended(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Events() override { ::CloseHandle(ended); }
  void Add(const std::string& word) {
    std::lock_guard<std::mutex> hold(mutex);
    words.push_back(word);
  }
  void OnRecognitionStart() override { Add("start"); }
  void OnAudioStart() override { Add("audio"); }
  void OnEnvironmentEstimated() override { Add("estimated"); }
  void OnSoundStart() override { Add("sound"); }
  void OnSoundEnd() override { Add("sound-end"); }
  void OnAudioEnd() override { Add("audio-end"); }
  void OnResults(const SpeechRecognitionResults& results) override {
    std::string text = "results";
    // A provisional result "hel" gives "results hel*" and a final "hello" gives "results hello"; a
    // result without hypotheses still adds its space.
    for (const auto& result : results)
      text += " " + Narrow(result.hypotheses.empty() ? L"" : result.hypotheses[0].transcript) +
              (result.provisional ? "*" : "");
    Add(text);
  }
  void OnError(const SpeechError& error) override {
    Add("error " + std::to_string(error.code) + "." + std::to_string(error.detail));
  }
  // How many levels arrive depends on how many chunks are heard, so they would spoil the exact
  // comparison of the words.
  void OnAudioLevels(float volume, float noise) override {
    std::lock_guard<std::mutex> hold(mutex);
    volumes.push_back(volume);
    noises.push_back(noise);
  }
  void OnRecognitionEnd() override {
    // The word goes in before the event is set, so a test woken by WaitEnded finds "end" in the
    // list.
    Add("end");
    ::SetEvent(ended);
  }
  bool WaitEnded(DWORD ms = 30000) { return ::WaitForSingleObject(ended, ms) == WAIT_OBJECT_0; }
  // Hands out a copy made under the lock, since callbacks may still add words while the test
  // compares.
  std::vector<std::string> Words() {
    std::lock_guard<std::mutex> hold(mutex);
    return words;
  }

  std::mutex mutex;
  std::vector<std::string> words;
  std::vector<float> volumes;
  std::vector<float> noises;
  HANDLE ended;
};

// Polls for at most 500 rounds of 10 ms, about five seconds, and reads the count once more at the
// end so that a block delivered during the last sleep counts.
bool WaitUntilDelivered(const FakeRecording& recording, int blocks) {
  for (int i = 0; i < 500 && recording.BlocksDelivered() < blocks; ++i) ::Sleep(10);
  return recording.BlocksDelivered() >= blocks;
}

// Members are destroyed in reverse order: the events first, then the scope that points at the
// recording, then the recording and the server. Recognizers are locals of the test bodies and so
// are gone before any of them.
class RecognizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the framework skip the test body, so no test runs without a
    // server.
    ASSERT_TRUE(server.Start());
    audio::SetSpeechServiceSettings({server.BaseAddress(), L"test-key"});
  }
  void TearDown() override { audio::SetSpeechServiceSettings({}); }

  // Changes one field and leaves the others at their defaults.
  static SpeechConfig Config(bool continuous) {
    SpeechConfig config;
    config.continuous = continuous;
    return config;
  }

  FakeRecognitionServer server;
  FakeRecording recording;
  speech_test::ScopedRecordingBackend scope{&recording};
  Events events;
};

TEST_F(RecognizerTest, SilenceIsEstimatedAndGivenUpOnAfterEightSeconds) {
  RecognitionScript script;
  // A script that holds its answer open is paired with a call of Release on the server further
  // down.
  script.holdOpen = true;
  script.waitForUpload = false;
  server.SetScript(script);
  // 9000 ms at 16 samples per millisecond are 144000 samples, or 90 blocks of 1600. The eight
  // seconds take 80 of them, so the recognizer gives up before the signal runs out.
  recording.SetSignal(speech_test::Silence(9000), 1600);
  SpeechRecognizer recognizer(&events, Config(true));
  recognizer.Start();
  ASSERT_TRUE(events.WaitEnded());
  EXPECT_EQ(
      (std::vector<std::string>{"start", "audio", "estimated", "audio-end", "error 1.0", "end"}),
      events.Words());
  EXPECT_EQ(audio::kRecognizerEnded, recognizer.state());
  EXPECT_FALSE(recognizer.IsCapturingAudio());
  // Nothing to stop any more.
  recognizer.StopCapture();
  server.Release();
}

TEST_F(RecognizerTest, FailuresToRecordEndTheRecognitionWithAnAudioError) {
  // Both kinds of failure carry error code 3: detail 1 when no microphone is found, detail 0 when
  // the recorder does not start. No "audio" is expected, as nothing was recorded.
  struct Case {
    const char* name;
    std::vector<uint32_t> inputs;
    int failStart;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no input at all", {}, 0, {"start", "error 3.1", "end"}},
      {"no microphone among the inputs",
       {0x01000000u, 0x02000000u},
       0,
       {"start", "error 3.1", "end"}},
      {"recorder cannot start",
       {kInputTypeMicrophone},
       kAudioNoDevice,
       {"start", "error 3.0", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRecording fake;
    fake.SetInputs(c.inputs);
    fake.FailStart(c.failStart);
    // Each case needs a listener of its own, because the words and the set event of the case
    // before would carry over. The recognizer is declared last and so is destroyed before the
    // listener and the recorder it was given.
    Events heard;
    SpeechRecognizer recognizer(&heard, Config(true), fake);
    recognizer.Start();
    ASSERT_TRUE(heard.WaitEnded());
    recognizer.StopCapture();
    EXPECT_EQ(c.expected, heard.Words());
  }
  // The microphone is the input recorded from.
  FakeRecording fake;
  // The second input has a further bit beside the microphone type, so the choice must look at the
  // type and not at the whole value. Its index, 1, is the expected selection.
  fake.SetInputs({0x01000000u, kInputTypeMicrophone | 0x10000u});
  Events heard;
  SpeechRecognizer recognizer(&heard, Config(true), fake);
  recognizer.Start();
  // Start may return before the recorder runs; reading the selected input too early could find
  // none chosen yet. The wait is limited to 200 rounds of 10 ms, two seconds.
  for (int i = 0; i < 200 && !fake.recording(); ++i) ::Sleep(10);
  EXPECT_EQ(1, fake.selectedInput());
  recognizer.StopCapture();
}

TEST_F(RecognizerTest, StopBeforeAnyAudioEndsAtOnceWithoutError) {
  // With an empty signal no block arrives, so "audio" must not appear among the words.
  recording.SetSignal({});
  SpeechRecognizer recognizer(&events, Config(true));
  recognizer.Start();
  recognizer.StopCapture();
  // There is no WaitEnded before this: StopCapture itself has to deliver "end" before it returns.
  EXPECT_EQ((std::vector<std::string>{"start", "end"}), events.Words());
  EXPECT_TRUE(server.Downloads().empty());
}

// Speech followed by silence ends the capture by itself (without continuous
// recognition); a provisional answer after that is shown and the final one
// ends the recognition.
TEST_F(RecognizerTest, SpeechThenSilenceStopsCaptureAndWaitsForTheFinalResult) {
  RecognitionScript script;
  script.afterUpload = {ResultLine("hel", false), ResultLine("hello", true)};
  script.holdOpen = true;
  server.SetScript(script);
  // The 560 ms of silence are 8960 samples, five whole blocks and 960 samples of the sixth, so the
  // tone begins inside a block and not on its edge.
  const std::vector<int16_t> signal = speech_test::Join(
      {speech_test::Silence(560), speech_test::Tone(1000, 300, 20000), speech_test::Silence(3000)});
  recording.SetSignal(signal, 1600, 20);
  SpeechRecognizer recognizer(&events, Config(false));
  recognizer.Start();
  ASSERT_TRUE(events.WaitEnded());
  // The noise is estimated from the leading silence before any sound is reported, and both results
  // come after "audio-end" because the script answers after the upload.
  EXPECT_EQ((std::vector<std::string>{"start", "audio", "estimated", "sound", "sound-end",
                                      "audio-end", "results hel*", "results hello", "end"}),
            events.Words());
  // Levels are reported once the noise is estimated, loud while speaking.
  ASSERT_FALSE(events.volumes.empty());
  EXPECT_GT(*std::max_element(events.volumes.begin(), events.volumes.end()), 0.5f);
  // The bound is the value ScaleDecibels yields for 120, the top of the scale.
  for (float noise : events.noises) EXPECT_LE(noise, 0.97916669f);

  // What went up: a stretch of the recording after its first chunk, then
  // 100 ms of silence.
  ASSERT_TRUE(server.WaitForUploads(1, 10000));
  const std::string body = server.Uploads()[0].body;
  speech_test::DecodedFlac decoded =
      speech_test::DecodeFlac(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  ASSERT_TRUE(decoded.ok);
  // At least a second in all, the 1600 samples of closing silence included.
  ASSERT_GT(decoded.samples.size(), 1600u * 10);
  const std::vector<int16_t> tail(decoded.samples.end() - 1600, decoded.samples.end());
  EXPECT_EQ(speech_test::Silence(100), tail);
  const std::vector<int16_t> audio(decoded.samples.begin(), decoded.samples.end() - 1600);
  // The recorder delivers blocks of 1600 samples, and whole blocks go up, so nothing may be left
  // over once the closing silence is cut off.
  ASSERT_EQ(0u, audio.size() % 1600);
  bool found = false;
  // How much of the recording before the speech goes up is left open, so each block boundary is
  // tried as the start. The search begins at 1600 because the first block is not part of the
  // upload.
  for (size_t start = 1600; !found && start + audio.size() <= signal.size(); start += 1600)
    found = std::equal(audio.begin(), audio.end(), signal.begin() + start);
  EXPECT_TRUE(found);
  // Capture stopped before the signal ran out.
  EXPECT_LT(audio.size() + 1600, signal.size());
  server.Release();
}

// A service that never gives its final answer cannot keep the caller of
// StopCapture waiting: the recognition is given up as aborted.
TEST_F(RecognizerTest, StopCaptureGivesUpOnAServiceThatNeverAnswers) {
  RecognitionScript script;
  script.holdOpen = true;
  server.SetScript(script);
  // Five seconds of silence stay below the eight that end a recognition by themselves, so the end
  // seen here comes from StopCapture.
  recording.SetSignal(speech_test::Silence(5000), 1600, 100);
  SpeechRecognizer recognizer(&events, Config(true));
  // Shortens the wait for a final answer to 300 ms, so the test does not sit through the default
  // one.
  recognizer.set_final_result_wait(300);
  recognizer.Start();
  ASSERT_TRUE(WaitUntilDelivered(recording, 3));
  recognizer.StopCapture();
  EXPECT_EQ(audio::kRecognizerEnded, recognizer.state());
  const std::vector<std::string> words = events.Words();
  // The last three words are compared and not the whole list: whether the noise was already
  // estimated after three blocks depends on timing.
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ("audio-end", words[words.size() - 3]);
  EXPECT_EQ("error 2.0", words[words.size() - 2]);
  EXPECT_EQ("end", words.back());
  server.Release();
}

// The user's stop: the recognition ends at once, without the wait for a
// final answer that would be thrown away.
TEST_F(RecognizerTest, AbortEndsAtOnceWhileTheServiceIsSilent) {
  RecognitionScript script;
  script.holdOpen = true;
  script.waitForUpload = false;
  server.SetScript(script);
  recording.SetSignal(speech_test::Silence(5000), 1600, 100);
  {
    SpeechRecognizer recognizer(&events, Config(true));
    recognizer.Start();
    ASSERT_TRUE(WaitUntilDelivered(recording, 3));
    // The unsigned difference of two tick counts stays right even when the counter wraps between
    // them.
    const DWORD before = ::GetTickCount();
    recognizer.Abort();
    EXPECT_EQ(audio::kRecognizerEnded, recognizer.state());
    // Far below the wait for a final answer.
    EXPECT_LT(::GetTickCount() - before, SpeechRecognizer::kFinalResultWaitMs / 3);
    recognizer.Abort();  // nothing left to end
  }
  // Read after the recognizer is destroyed, so the count below also proves that neither the second
  // Abort nor the destructor reports another end.
  const std::vector<std::string> words = events.Words();
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ("error 2.0", words[words.size() - 2]);
  EXPECT_EQ("end", words.back());
  EXPECT_EQ(1, std::count(words.begin(), words.end(), "end"));
  server.Release();
}

TEST_F(RecognizerTest, SpeechToTextStopsAtOnceAndFinishWaitsForTheFinalText) {
  // A message-only window gets posted messages without being shown, and the STATIC class needs no
  // registration.
  HWND window =
      ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  RecognitionScript script;
  script.holdOpen = true;
  script.waitForUpload = false;
  server.SetScript(script);
  recording.SetSignal(speech_test::Silence(5000), 1600, 100);
  MSG msg;
  {
    audio::SpeechToText speech(window);
    speech.Start(L"en-US");
    ASSERT_TRUE(WaitUntilDelivered(recording, 3));
    // Empties the queue so that the later check sees little more than what Stop itself leads to.
    // Messages may still arrive before Stop, which is why that check looks for the end and the
    // error alone.
    while (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    }
    const DWORD before = ::GetTickCount();
    speech.Stop();
    EXPECT_LT(::GetTickCount() - before, SpeechRecognizer::kFinalResultWaitMs / 3);
    EXPECT_FALSE(speech.IsRunning());
  }
  server.Release();
  // A stopped speech input posts nothing more, not even its end or the abort.
  while (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    EXPECT_NE(static_cast<UINT>(WM_SPEECH_END), msg.message);
    EXPECT_NE(static_cast<UINT>(WM_SPEECH_ERROR), msg.message);
    // The message owns a string on the heap, and whoever takes it from the queue must delete it.
    if (msg.message == WM_SPEECH_TEXT) delete reinterpret_cast<std::wstring*>(msg.wParam);
  }

  // A caller that wants the final text waits for it, and hears of the end.
  FakeRecognitionServer answering;
  ASSERT_TRUE(answering.Start());
  // Replaces the settings from SetUp, so the next speech input goes to the second server.
  audio::SetSpeechServiceSettings({answering.BaseAddress(), L"test-key"});
  RecognitionScript finalText;
  finalText.afterUpload = {ResultLine("done", true)};
  answering.SetScript(finalText);
  FakeRecording second;
  second.SetSignal(speech_test::Silence(5000), 1600, 100);
  // Put over the fixture's recorder until the test ends; the second speech input records from this
  // one.
  speech_test::ScopedRecordingBackend use{&second};
  std::vector<std::string> texts;
  int ends = 0;
  {
    audio::SpeechToText speech(window);
    speech.Start(L"en-US");
    ASSERT_TRUE(WaitUntilDelivered(second, 3));
    // Finish returns after the final text and the end were posted. The messages wait in this
    // thread's queue, so they can be read after the speech object is gone.
    speech.Finish();
  }
  while (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_SPEECH_TEXT) {
      auto* text = reinterpret_cast<std::wstring*>(msg.wParam);
      texts.push_back(Narrow(*text));
      delete text;
    } else if (msg.message == WM_SPEECH_END) {
      ++ends;
    }
  }
  EXPECT_EQ((std::vector<std::string>{"done"}), texts);
  // Finish lets the end through, where Stop above had to keep it back.
  EXPECT_EQ(1, ends);
  ::DestroyWindow(window);
}

TEST(RecognizerLevelsTest, ScalingAndClipping) {
  EXPECT_FLOAT_EQ(0, audio::ScaleDecibels(-2000));
  // The scale starts at 30 and spans 61.5931892, so half the span above 30 gives 0.5. Values below
  // are cut to 0; 120 would come to about 1.46 and is cut to 0.97916669.
  EXPECT_FLOAT_EQ(0, audio::ScaleDecibels(30));
  EXPECT_NEAR(0.5f, audio::ScaleDecibels(30 + 61.5931892f / 2), 1e-5);
  EXPECT_FLOAT_EQ(0.97916669f, audio::ScaleDecibels(120));

  struct Case {
    int fullScale;  // samples at the ends of the range, of 400
    bool clipped;
  };
  // The limit lies at 5 percent: 20 of 400 samples still pass, and 21 count as clipped.
  const Case cases[] = {{0, false}, {20, false}, {21, true}, {400, true}};
  for (const Case& c : cases) {
    std::vector<int16_t> samples(400, 1000);
    // Uses both ends of the range in turn, so each must count: 21 samples are 11 at -32768 and 10
    // at 32767.
    for (int i = 0; i < c.fullScale; ++i) samples[i] = (i % 2) ? 32767 : -32768;
    // The length is in bytes: 400 samples of two bytes each.
    audio::AudioChunk chunk(samples.data(), 800);
    EXPECT_EQ(c.clipped, audio::IsClipped(chunk)) << c.fullScale;
  }
  // 32766 itself is not beyond the limit.
  std::vector<int16_t> edge(400, 32766);
  EXPECT_FALSE(audio::IsClipped(audio::AudioChunk(edge.data(), 800)));
  EXPECT_STREQ("EVENT_AUDIO_ERROR", audio::RecognizerEventName(6));
  EXPECT_STREQ("!UNKNOWN EVENT!", audio::RecognizerEventName(-1));
}

// The window's side of speech input: every text message holds the final
// texts so far followed by the latest provisional one.
TEST_F(RecognizerTest, SpeechToTextPostsTheWholeTextSoFar) {
  HWND window =
      ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, window);
  RecognitionScript script;
  script.atOnce = {ResultLine("one ", true), ResultLine("tw", false), ResultLine("two", true),
                   ResultLine("thr", false)};
  server.SetScript(script);
  recording.SetSignal(speech_test::Silence(6000), 1600, 20);

  std::vector<std::string> texts;
  int levels = 0;
  int ends = 0;
  {
    audio::SpeechToText speech(window);
    speech.Start(L"en-GB");
    const DWORD start = ::GetTickCount();
    // Leaves once four texts have come, or after 20 seconds, so a missing text fails the
    // comparison below and does not hang the test.
    while (texts.size() < 4 && ::GetTickCount() - start < 20000) {
      MSG msg;
      while (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_SPEECH_TEXT) {
          auto* text = reinterpret_cast<std::wstring*>(msg.wParam);
          texts.push_back(Narrow(*text));
          delete text;
        } else if (msg.message == WM_SPEECH_LEVEL) {
          ++levels;
          // The level is a percentage; wParam is unsigned, so a negative level would fail this
          // too.
          EXPECT_LE(msg.wParam, 100u);
        } else if (msg.message == WM_SPEECH_END) {
          ++ends;
        }
      }
      ::Sleep(10);
    }
    EXPECT_TRUE(speech.IsRunning());
    EXPECT_EQ(0, ends);
    // The service closes its answer once the upload has ended, which ends
    // the recognition.
    speech.Finish();
    EXPECT_FALSE(speech.IsRunning());
  }
  // Texts are joined as they come, with no space put between: "one " brings its own, while "two"
  // and "thr" run together. The provisional "tw" is replaced by the final "two" and not kept
  // beside it.
  EXPECT_EQ((std::vector<std::string>{"one ", "one tw", "one two", "one twothr"}), texts);
  EXPECT_GT(levels, 0);
  MSG msg;
  // The end is posted during Finish, after the loop above has stopped reading, so it is counted
  // here.
  while (::PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_SPEECH_TEXT) delete reinterpret_cast<std::wstring*>(msg.wParam);
    if (msg.message == WM_SPEECH_END) ++ends;
  }
  EXPECT_EQ(1, ends);
  const std::vector<testing_support::RecordedRequest> uploads = server.Uploads();
  ASSERT_EQ(1u, uploads.size());
  // The language given to Start travels in the query of the upload's address.
  EXPECT_EQ("en-GB", FakeRecognitionServer::QueryValue(uploads[0].path, "lang"));
  EXPECT_EQ("2", FakeRecognitionServer::QueryValue(uploads[0].path, "pFilter"));
  EXPECT_EQ("", FakeRecognitionServer::QueryValue(uploads[0].path, "continuous"));
  EXPECT_EQ("", FakeRecognitionServer::QueryValue(uploads[0].path, "interim"));
  ::DestroyWindow(window);
}

// The selection of the recognizer's microphone reaches the audio layer.
TEST(RecognizerAudioLayerTest, SelectsOnlyInputsTheDeviceHas) {
  audio::RecordingBackend& layer = audio::AudioLayerRecording();
  ASSERT_TRUE(layer.RecordInit(-1));
  // Inputs are numbered from 0 without gaps, so the first missing index is their count: count - 1
  // is the last that can be selected, and count the first that cannot.
  int count = 0;
  while (layer.RecordGetInput(count) != kNoInput) ++count;
  ASSERT_GT(count, 0);
  EXPECT_TRUE(layer.RecordSelectInput(count - 1));
  EXPECT_FALSE(layer.RecordSelectInput(count));
  EXPECT_TRUE(layer.RecordFree());
}

// The recognizer as the program builds it, on the audio layer: the test's
// default recording device has one microphone that hears only silence.
TEST(RecognizerAudioLayerTest, RecordsFromTheMicrophoneOfTheDefaultDevice) {
  FakeRecognitionServer server;
  ASSERT_TRUE(server.Start());
  RecognitionScript script;
  script.waitForUpload = false;
  script.holdOpen = true;
  server.SetScript(script);
  audio::SetSpeechServiceSettings({server.BaseAddress(), L"test-key"});
  Events events;
  {
    SpeechRecognizer recognizer(&events, SpeechConfig());
    recognizer.Start();
    // Twice the usual wait, as a real recording runs at the pace of the clock and needs over eight
    // seconds before the silence is given up on.
    ASSERT_TRUE(events.WaitEnded(60000));
    recognizer.StopCapture();
  }
  EXPECT_EQ(
      (std::vector<std::string>{"start", "audio", "estimated", "audio-end", "error 1.0", "end"}),
      events.Words());
  EXPECT_FALSE(events.volumes.empty());
  EXPECT_EQ(1u, server.Downloads().size());
  server.Release();
  audio::SetSpeechServiceSettings({});
}

}  // namespace
