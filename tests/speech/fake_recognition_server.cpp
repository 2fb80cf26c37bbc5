/*
 * Plays the recognition service by answering its upload and download paths from a script that a
 * test sets. Uploads get just a status, while a download is streamed piece by piece and can wait
 * for the upload carrying the same pair value. The server's own request log serves both for that
 * matching and for the tests' queries.
 */
#include "tests/speech/fake_recognition_server.h"

#include <cstdio>

namespace speech_test {

using testing_support::RecordedRequest;
using testing_support::ResponseStream;

constexpr char kUp[] = "/speech-api/full-duplex/v1/up";
constexpr char kDown[] = "/speech-api/full-duplex/v1/down";

// A manual-reset event: once Release has set it, it stays set, so later downloads are not held
// either.
FakeRecognitionServer::FakeRecognitionServer()
    : release_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

// Setting the event first lets a held download leave its wait. The handle is closed only after
// Stop because ServeDownload waits on it.
FakeRecognitionServer::~FakeRecognitionServer() {
  ::SetEvent(release_);
  server_.Stop();
  ::CloseHandle(release_);
}

bool FakeRecognitionServer::Start() {
  server_.Route(kUp, [this](const RecordedRequest&) {
    return testing_support::Response::Text(script_.uploadStatus, "");
  });
  server_.RouteStream(kDown, [this](const RecordedRequest& request, ResponseStream& stream) {
    ServeDownload(request, stream);
  });
  return server_.Start();
}

// For "/up?pair=ab&alt", "pair" gives "ab", "alt" gives "" and any other name "(none)". The first
// match wins, and values are returned without percent-decoding.
std::string FakeRecognitionServer::QueryValue(const std::string& path, const std::string& name) {
  size_t query = path.find('?');
  if (query == std::string::npos) return "(none)";
  std::string rest = path.substr(query + 1);
  size_t at = 0;
  while (at <= rest.size()) {
    size_t end = rest.find('&', at);
    if (end == std::string::npos) end = rest.size();
    std::string pair = rest.substr(at, end - at);
    size_t equals = pair.find('=');
    if (pair.substr(0, equals) == name)
      return equals == std::string::npos ? "" : pair.substr(equals + 1);
    // After the last piece end equals the size, so this steps past it and ends the loop.
    at = end + 1;
  }
  return "(none)";
}

// The question mark is part of the comparison, so a longer path with the same beginning does not
// match, and neither does a request without a query.
static std::vector<RecordedRequest> WithPath(const std::vector<RecordedRequest>& all,
                                             const std::string& prefix) {
  std::vector<RecordedRequest> out;
  for (const RecordedRequest& request : all)
    if (request.path.compare(0, prefix.size() + 1, prefix + "?") == 0) out.push_back(request);
  return out;
}

std::vector<RecordedRequest> FakeRecognitionServer::Uploads() const {
  return WithPath(server_.Requests(), kUp);
}

std::vector<RecordedRequest> FakeRecognitionServer::Downloads() const {
  return WithPath(server_.Requests(), kDown);
}

bool FakeRecognitionServer::WaitForUploads(size_t count, DWORD timeoutMs) const {
  const DWORD start = ::GetTickCount();
  while (Uploads().size() < count) {
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps round to
    // zero.
    if (::GetTickCount() - start > timeoutMs) return false;
    ::Sleep(10);
  }
  return true;
}

void FakeRecognitionServer::ServeDownload(const RecordedRequest& request, ResponseStream& stream) {
  // Works on a copy, so a script set later applies to the next download and not to one already
  // under way.
  const RecognitionScript script = script_;
  if (script.downloadStatus != 200) {
    stream.Begin(script.downloadStatus, {});
    stream.Write("no");
    return;
  }
  stream.Begin(200, {{"Content-Type", "application/json; charset=utf-8"}});
  for (const std::string& piece : script.atOnce) {
    // A failed write ends the download. The pause after each piece keeps the pieces apart, so that
    // the client reads them separately.
    if (!stream.Write(piece)) return;
    ::Sleep(80);
  }
  if (script.waitForUpload) {
    const std::string pair = QueryValue(request.path, "pair");
    const DWORD start = ::GetTickCount();
    for (;;) {
      bool ended = false;
      for (const RecordedRequest& upload : Uploads())
        if (QueryValue(upload.path, "pair") == pair) ended = true;
      if (ended) break;
      // After 20 seconds without a matching upload the download ends, and the remaining pieces are
      // never sent.
      if (::GetTickCount() - start > 20000) return;
      ::Sleep(10);
    }
  }
  for (const std::string& piece : script.afterUpload) {
    if (!stream.Write(piece)) return;
    ::Sleep(80);
  }
  if (script.holdOpen) {
    // A heartbeat now and then shows whether the client is still there.
    for (int i = 0; i < 300; ++i) {
      // Up to 300 waits of 100 ms hold the stream for about 30 seconds unless Release ends it. The
      // blank line goes out in every fifth round, roughly twice a second.
      if (::WaitForSingleObject(release_, 100) == WAIT_OBJECT_0) break;
      if (i % 5 == 4 && !stream.Write("\n")) return;
    }
  }
}

// ("hi", true, 0.9) gives
// {"result":[{"alternative":[{"transcript":"hi","confidence":0.90}],"final":true}],"result_index":0}
// and a newline. The transcript is inserted as it stands, so it must already be valid inside a
// JSON string.
std::string ResultLine(const std::string& transcript, bool final, double confidence) {
  char number[32];
  std::snprintf(number, sizeof(number), "%.2f", confidence);
  std::string line = "{\"result\":[{\"alternative\":[{\"transcript\":\"" + transcript +
                     "\",\"confidence\":" + number + "}]";
  if (final) line += ",\"final\":true";
  return line + "}],\"result_index\":0}\n";
}

}  // namespace speech_test
