#include "speech/speech_recognition_engine.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "tests/speech/fake_recognition_server.h"
#include "tests/speech/fake_recording.h"
#include "tests/speech/flac_decode.h"

namespace {

using audio::AudioChunk;
using audio::SpeechConfig;
using audio::SpeechError;
using audio::SpeechRecognitionEngine;
using audio::SpeechRecognitionResult;
using audio::SpeechRecognitionResults;
using speech_test::FakeRecognitionServer;
using speech_test::RecognitionScript;
using speech_test::ResultLine;

AudioChunk ChunkOf(const std::vector<int16_t>& samples) {
  AudioChunk chunk;
  chunk.Allocate(static_cast<uint32_t>(samples.size() * 2));
  for (size_t i = 0; i < samples.size(); ++i) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(samples[i] & 0xff),
                              static_cast<uint8_t>((samples[i] >> 8) & 0xff)};
    chunk.CopyIn(static_cast<uint32_t>(i * 2), bytes, 2);
  }
  return chunk;
}

// What the engine reports, on its queue.
struct Recorder : SpeechRecognitionEngine::Delegate {
  Recorder() : ended(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Recorder() override { ::CloseHandle(ended); }
  void OnEngineResults(const SpeechRecognitionResults& list) override {
    std::lock_guard<std::mutex> hold(mutex);
    results.push_back(list);
    if (list.empty()) ::SetEvent(ended);
  }
  void OnEngineEndOfSpeech() override {}
  void OnEngineError(const SpeechError& error) override {
    std::lock_guard<std::mutex> hold(mutex);
    errors.push_back(error);
    ::SetEvent(ended);
  }
  bool WaitEnded(DWORD ms = 20000) { return ::WaitForSingleObject(ended, ms) == WAIT_OBJECT_0; }
  // Transcripts of the first hypothesis of each delivery, with a "*" for
  // provisional ones, "<end>" for the empty list of a closed download.
  std::vector<std::string> Transcripts() {
    std::lock_guard<std::mutex> hold(mutex);
    std::vector<std::string> out;
    for (const SpeechRecognitionResults& list : results) {
      if (list.empty()) {
        out.push_back("<end>");
        continue;
      }
      std::string text;
      for (wchar_t c : list[0].hypotheses[0].transcript) text += static_cast<char>(c);
      out.push_back(text + (list[0].provisional ? "*" : ""));
    }
    return out;
  }

  std::mutex mutex;
  std::vector<SpeechRecognitionResults> results;
  std::vector<SpeechError> errors;
  HANDLE ended;
};

bool WaitUntil(const std::function<bool()>& condition, DWORD ms = 10000) {
  const DWORD start = ::GetTickCount();
  while (!condition()) {
    if (::GetTickCount() - start > ms) return false;
    ::Sleep(5);
  }
  return true;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }

  std::unique_ptr<SpeechRecognitionEngine> MakeEngine() {
    auto engine = std::make_unique<SpeechRecognitionEngine>(&delegate, nullptr);
    engine->SetServiceSettings({server.BaseAddress(), L"AIzaTest-Key_0123456789abcdefghijklmnop"});
    return engine;
  }

  // Starts, waits for the streams and pushes the chunks.
  void Stream(SpeechRecognitionEngine& engine, const std::vector<AudioChunk>& chunks) {
    engine.Start();
    ASSERT_TRUE(WaitUntil([&] { return engine.IsRecognizing(); }));
    for (const AudioChunk& chunk : chunks) engine.PushAudio(chunk);
  }

  FakeRecognitionServer server;
  Recorder delegate;
};

TEST_F(EngineTest, StreamsFlacUpAndHandsResultsOnUntilTheDownloadCloses) {
  RecognitionScript script;
  script.atOnce = {R"({"result":[]})"
                   "\n",
                   ResultLine("hello", false)};
  script.afterUpload = {ResultLine("hello world", true)};
  server.SetScript(script);
  auto engine = MakeEngine();
  const std::vector<int16_t> first = speech_test::Tone(200, 440, 9000);
  const std::vector<int16_t> second = speech_test::Noise(150, 3000);
  Stream(*engine, {ChunkOf(first), AudioChunk(), ChunkOf(second)});
  ASSERT_TRUE(WaitUntil([&] { return delegate.Transcripts().size() == 1; }));
  engine->AudioChunksEnded();
  ASSERT_TRUE(delegate.WaitEnded());
  EXPECT_TRUE(WaitUntil([&] { return !engine->IsRecognizing(); }));

  // The empty first object is no result; the final one ends the list.
  EXPECT_EQ((std::vector<std::string>{"hello*", "hello world", "<end>"}), delegate.Transcripts());
  EXPECT_TRUE(delegate.errors.empty());
  EXPECT_DOUBLE_EQ(0.9, delegate.results[1][0].hypotheses[0].confidence);

  ASSERT_EQ(1u, server.Uploads().size());
  ASSERT_EQ(1u, server.Downloads().size());
  const testing_support::RecordedRequest up = server.Uploads()[0];
  const testing_support::RecordedRequest down = server.Downloads()[0];
  EXPECT_EQ("POST", up.method);
  EXPECT_TRUE(up.chunked);
  EXPECT_EQ("audio/x-flac; rate=16000", up.Header("Content-Type"));
  EXPECT_EQ("GET", down.method);
  const std::string pair = FakeRecognitionServer::QueryValue(up.path, "pair");
  EXPECT_EQ(pair, FakeRecognitionServer::QueryValue(down.path, "pair"));
  EXPECT_EQ(16u, pair.size());
  EXPECT_EQ("AIzaTest-Key_0123456789abcdefghijklmnop",
            FakeRecognitionServer::QueryValue(down.path, "key"));

  // The upload decodes to the audio, then 100 ms of silence.
  speech_test::DecodedFlac decoded =
      speech_test::DecodeFlac(reinterpret_cast<const uint8_t*>(up.body.data()), up.body.size());
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(16000u, decoded.sampleRate);
  EXPECT_EQ(speech_test::Join({first, second, speech_test::Silence(100)}), decoded.samples);
}

TEST_F(EngineTest, ObjectsSplitOrJoinedAcrossReadsAreEachParsedOnce) {
  const std::string one = ResultLine("caf\xc3\xa9 au lait", false);
  const std::string two = ResultLine("second", false);
  const std::string three = ResultLine("third", true);
  // The first object is cut inside its two-byte character; the last two
  // arrive in one read.
  const size_t cut = one.find("\xa9");
  RecognitionScript script;
  script.atOnce = {one.substr(0, cut), one.substr(cut), two + three};
  script.waitForUpload = false;
  script.holdOpen = true;
  server.SetScript(script);
  auto engine = MakeEngine();
  Stream(*engine, {});
  ASSERT_TRUE(WaitUntil([&] { return delegate.Transcripts().size() == 3; }));
  std::vector<std::string> transcripts = delegate.Transcripts();
  EXPECT_EQ("second*", transcripts[1]);
  EXPECT_EQ("third", transcripts[2]);
  EXPECT_EQ(std::wstring(L"caf\u00e9 au lait"), delegate.results[0][0].hypotheses[0].transcript);
  engine->Stop(true);
  EXPECT_FALSE(engine->IsRecognizing());
  EXPECT_TRUE(delegate.errors.empty());
}

TEST_F(EngineTest, FailuresOfEitherStreamEndWithANetworkError) {
  struct Case {
    const char* name;
    RecognitionScript script;
    bool endAudio;
  };
  std::vector<Case> cases(4);
  cases[0].name = "upload answered 500";
  cases[0].script.uploadStatus = 500;
  cases[0].script.holdOpen = true;
  cases[0].endAudio = true;
  cases[1].name = "download answered 404";
  cases[1].script.downloadStatus = 404;
  cases[2].name = "download closed while audio streams";
  cases[2].script.waitForUpload = false;
  cases[3].name = "download that is no JSON";
  cases[3].script.atOnce = {"<html>busy</html>}\n"};
  cases[3].script.waitForUpload = false;
  cases[3].script.holdOpen = true;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    auto engine = std::make_unique<SpeechRecognitionEngine>(&recorder, nullptr);
    engine->SetServiceSettings({server.BaseAddress(), L"k"});
    server.SetScript(c.script);
    engine->Start();
    ASSERT_TRUE(WaitUntil([&] { return engine->IsRecognizing(); }));
    engine->PushAudio(ChunkOf(speech_test::Tone(100, 300, 5000)));
    if (c.endAudio) engine->AudioChunksEnded();
    ASSERT_TRUE(recorder.WaitEnded());
    EXPECT_TRUE(WaitUntil([&] { return !engine->IsRecognizing(); }));
    ASSERT_EQ(1u, recorder.errors.size());
    EXPECT_EQ(4, recorder.errors[0].code);
    EXPECT_EQ(0, recorder.errors[0].detail);
    server.Release();
  }
}

TEST_F(EngineTest, StopEndsTheStreamsWithoutAnErrorAndIgnoresLaterAudio) {
  RecognitionScript script;
  script.waitForUpload = false;
  script.holdOpen = true;
  server.SetScript(script);
  auto engine = MakeEngine();
  Stream(*engine, {ChunkOf(speech_test::Silence(100))});
  ASSERT_TRUE(WaitUntil([&] { return server.Downloads().size() == 1; }));
  engine->Stop(true);
  EXPECT_FALSE(engine->IsRecognizing());
  engine->PushAudio(ChunkOf(speech_test::Silence(100)));
  engine->Stop(true);
  EXPECT_TRUE(delegate.errors.empty());
  EXPECT_TRUE(delegate.results.empty());
}

// A service that cannot be reached fails the same way as one that refuses.
TEST(EngineUnreachableTest, NoServiceIsANetworkError) {
  Recorder recorder;
  SpeechRecognitionEngine engine(&recorder, nullptr);
  engine.SetServiceSettings({L"http://127.0.0.1:1", L"k"});
  engine.Start();
  ASSERT_TRUE(recorder.WaitEnded());
  ASSERT_EQ(1u, recorder.errors.size());
  EXPECT_EQ(4, recorder.errors[0].code);
}

TEST(EngineUrlTest, ParametersFollowTheConfiguration) {
  const audio::SpeechServiceSettings service{L"https://speech.example", L"key-1_A"};
  struct Case {
    SpeechConfig config;
    std::wstring tail;
  };
  const Case cases[] = {
      {{L"de-DE", true, true, true},
       L"&lang=de-DE&pFilter=2&maxAlternatives=1&app=chromium&continuous&interim"},
      {{L"", false, false, false},
       L"&lang=en-US&pFilter=0&maxAlternatives=1&app=chromium&endpoint=1"},
      {{L"fr-FR", false, true, false},
       L"&lang=fr-FR&pFilter=0&maxAlternatives=1&app=chromium&continuous"},
      {{L"pt-BR", true, false, true},
       L"&lang=pt-BR&pFilter=2&maxAlternatives=1&app=chromium&endpoint=1&interim"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        L"https://speech.example/speech-api/full-duplex/v1/up?key=key-1_A&pair=0011&output=json" +
            c.tail,
        audio::BuildUploadUrl(service, c.config, L"0011"));
  }
  EXPECT_EQ(
      L"https://speech.example/speech-api/full-duplex/v1/down?key=key-1_A&pair=ab&output=json",
      audio::BuildDownloadUrl(service, L"ab"));
  // A key or language from the settings cannot add parameters.
  const audio::SpeechServiceSettings odd{L"http://h", L"a&interim=1#"};
  SpeechConfig config;
  config.language = L"en&x=1";
  const std::wstring url = audio::BuildUploadUrl(odd, config, L"00");
  EXPECT_NE(std::wstring::npos, url.find(L"key=a%26interim%3D1%23&"));
  EXPECT_NE(std::wstring::npos, url.find(L"lang=en%26x%3D1&"));
}

TEST(EngineUrlTest, PairIdIsTheTickCountThenRandomBytesInHex) {
  const DWORD before = ::GetTickCount();
  const std::wstring pair = audio::MakePairId();
  const DWORD after = ::GetTickCount();
  ASSERT_EQ(16u, pair.size());
  EXPECT_EQ(std::wstring::npos, pair.find_first_not_of(L"0123456789abcdef"));
  DWORD ticks = 0;
  for (int i = 3; i >= 0; --i) ticks = ticks << 8 | std::stoul(pair.substr(i * 2, 2), nullptr, 16);
  EXPECT_GE(ticks, before);
  EXPECT_LE(ticks, after);
  EXPECT_NE(pair.substr(8), audio::MakePairId().substr(8));
}

TEST(EngineParseTest, ReadsTheServicesObjects) {
  struct Case {
    const wchar_t* text;
    bool ok;
    size_t count;
    bool provisional;
    const wchar_t* transcript;
    double confidence;
  };
  const Case cases[] = {
      {LR"({"result":[]})", true, 0, true, L"", 0},
      {LR"({"result":[{"alternative":[{"transcript":"a","confidence":0.5}],"final":true}]})", true,
       1, false, L"a", 0.5},
      {LR"({"result":[{"alternative":[{"transcript":"b"}],"stability":0.25}]})", true, 1, true,
       L"b", 0.25},
      {LR"({"result":[{"alternative":[{}]},{"alternative":[{"transcript":"c"}],"final":true}]})",
       true, 2, false, L"", 0},
      {LR"({"result":[{"alternative":[{"transcript":"d"}],"final":false}]})", true, 1, true, L"d",
       0},
      {L"", false, 0, true, L"", 0},
      {LR"([1,2])", false, 0, true, L"", 0},
      {LR"({"other":[]})", false, 0, true, L"", 0},
      {LR"({"result":[3]})", false, 0, true, L"", 0},
      {LR"({"result":[{"alternative":[]}]})", false, 0, true, L"", 0},
      {LR"({"result":[{"final":true}]})", false, 0, true, L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<const void*>(c.text));
    SpeechRecognitionResult result;
    ASSERT_EQ(c.ok, audio::ParseRecognitionResult(c.text, result));
    if (!c.ok) continue;
    ASSERT_EQ(c.count, result.hypotheses.size());
    EXPECT_EQ(c.provisional, result.provisional);
    if (c.count == 0) continue;
    EXPECT_EQ(c.transcript, result.hypotheses[0].transcript);
    EXPECT_DOUBLE_EQ(c.confidence, result.hypotheses[0].confidence);
  }
  EXPECT_STREQ("EVENT_DOWNSTREAM_CLOSED", audio::EngineEventName(7));
  EXPECT_STREQ("!UNKNOWN EVENT!", audio::EngineEventName(8));
}

}  // namespace
