// One HTTP(S) transfer over a libcurl easy handle: synchronous on the
// caller's thread, or asynchronous on a thread of its own reporting to an
// HttpDelegate, with an optional chunked upload fed from any thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/text/byte_array.h"
#include "platform/win/unique_handle.h"
#include "services/net/curl_buffer.h"
#include "services/net/http_delegate.h"
#include "services/net/http_request_params.h"

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace net {

// A body larger than this fails the transfer instead of exhausting the
// address space of the process.
constexpr size_t kMaxResponseBodySize = 128u * 1024 * 1024;
// What one response may send of its headers, and what a whole transfer may
// (interim answers and redirects included); past either the transfer fails.
constexpr size_t kMaxResponseHeaderBytes = 256u * 1024;
constexpr size_t kMaxTransferHeaderBytes = 2u * 1024 * 1024;
// Redirects followed before the transfer fails.
constexpr long kMaxRedirects = 10;
// A transfer without a time-out still fails once it averages less than
// this many bytes a second for kStallSeconds.
constexpr long kStallBytesPerSecond = 16;
constexpr long kStallSeconds = 60;

// Shortens the stall period for tests; 0 restores it.
void SetStallLimitForTesting(long seconds);

class CurlHandle {
 public:
  CurlHandle();
  CurlHandle(const CurlHandle&) = delete;
  CurlHandle& operator=(const CurlHandle&) = delete;
  ~CurlHandle();

  // Synchronous without a delegate: true when a complete response arrived
  // (whatever its HTTP status) and its body could be decoded. With a
  // delegate: true when the transfer thread started.
  bool Perform(const HttpRequestParams& params);
  bool Open(const HttpRequestParams& params);
  // Queues a copy of the bytes for a chunked upload; size 0 ends the upload.
  bool PushUploadChunk(const void* bytes, size_t size);
  uint32_t GetResponseCode() const;
  // The body, decoded when its Content-Encoding is deflate, gzip or compress;
  // false, with no bytes, when it does not decode.
  bool GetResponseBody(ByteArray& bytes) const;
  bool GetResponseHeader(const std::wstring& name, std::vector<std::wstring>& values) const;
  void Close();

 private:
  using HeaderMap = std::unordered_map<std::wstring, std::vector<std::wstring>>;

  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnUpload(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                        int64_t uploaded);
  static DWORD WINAPI TransferThread(void* self);

  // Forgets the response: body, headers and what was counted of them.
  void ResetResponse();
  bool AddHeaderLine(const char* data, size_t size);
  // The body through its Content-Encoding; false when it does not decode.
  bool DecodeBody(ByteArray& decoded, bool& encoded) const;
  // Ends a synchronous transfer: only a complete, decodable response counts.
  bool FinishTransfer(int result);
  bool BuildHeaderList();
  void SetOptions();
  // Runs the transfer to its end on this thread; libcurl's result code.
  int RunTransfer();
  int RunMultiTransfer();
  void FreeUploadQueue();

  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  CurlBuffer body_;
  HeaderMap responseHeaders_;
  // Of the current response: header bytes kept, and whether its headers
  // ended; over the whole transfer: header bytes received.
  size_t responseHeaderBytes_ = 0;
  size_t transferHeaderBytes_ = 0;
  bool headersComplete_ = false;
  // A finished synchronous transfer decodes its body once, into decoded_
  // when it was compressed.
  enum class BodyState { kAsReceived, kDecoded, kUndecodable };
  BodyState bodyState_ = BodyState::kAsReceived;
  ByteArray decoded_;
  HttpRequestParams params_;
  std::deque<std::unique_ptr<CurlBuffer>> uploadQueue_;
  platform::Handle thread_;
  platform::CriticalSection uploadLock_;
  platform::Handle doneEvent_;
  std::atomic<bool> aborted_{false};

  // The multi handle of a running chunked upload and whether a pushed chunk
  // asks the transfer thread to resume it; both under uploadLock_.
  CURLM* multi_ = nullptr;
  bool resumeWanted_ = false;
  // A transfer thread that outlived Close's wait still uses the easy handle
  // and this object: nothing of the transfer may be freed before it ends.
  bool orphaned_ = false;
  std::string urlUtf8_;
  std::string caFile_;
};

}  // namespace net
