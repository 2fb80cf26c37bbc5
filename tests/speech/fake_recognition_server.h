// A stand-in for the online recognition service on 127.0.0.1: the upload
// path takes the chunked FLAC body, the download path answers with the
// pieces of a script, some at once and some once the upload of the same
// pair has ended.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/loopback_server.h"

namespace speech_test {

struct RecognitionScript {
  int uploadStatus = 200;
  int downloadStatus = 200;
  // Download pieces written as soon as the download arrives, each in a read
  // of its own.
  std::vector<std::string> atOnce;
  // Without waiting, the rest follows at once.
  bool waitForUpload = true;
  std::vector<std::string> afterUpload;
  // Hold the download open after the last piece until Release or the
  // client goes.
  bool holdOpen = false;
};

class FakeRecognitionServer {
 public:
  FakeRecognitionServer();
  ~FakeRecognitionServer();

  bool Start();
  void SetScript(const RecognitionScript& script) { script_ = script; }
  void Release() { ::SetEvent(release_); }

  // "http://127.0.0.1:PORT", the service's base address.
  std::wstring BaseAddress() const { return server_.WideHost(); }
  std::vector<testing_support::RecordedRequest> Uploads() const;
  std::vector<testing_support::RecordedRequest> Downloads() const;
  bool WaitForUploads(size_t count, DWORD timeoutMs) const;
  // A query parameter's value, or "(none)"; a bare name gives "".
  static std::string QueryValue(const std::string& path, const std::string& name);

 private:
  void ServeDownload(const testing_support::RecordedRequest& request,
                     testing_support::ResponseStream& stream);

  testing_support::LoopbackServer server_;
  RecognitionScript script_;
  HANDLE release_;
};

// One line of the download as the service writes it.
std::string ResultLine(const std::string& transcript, bool final, double confidence = 0.9);

}  // namespace speech_test
