/*
 * Perform opens a transfer, which closes the previous one, takes an easy handle and sets its
 * options, and then runs it on the caller's thread or, with a delegate, on a new one. libcurl
 * passes header lines and body bytes to static callbacks that collect them in this object, where
 * the getters find them. A chunked upload flows the other way: PushUploadChunk queues copies under
 * uploadLock_ and wakes the thread driving the transfer, whose read callback drains the queue.
 * Close raises aborted_, which the callbacks and the multi loop check, and frees the transfer once
 * its thread has signalled doneEvent_.
 */
#include "services/net/curl_handle.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "foundation/codec/compression.h"
#include "foundation/text/encoding.h"
#include "services/net/curl_global.h"
#include "services/net/curl_handle_pool.h"
#include "services/net/proxy.h"
#include "services/net/tls_settings.h"
#include "services/net/user_agent.h"

namespace net {
namespace {

// How long Close waits for the transfer thread to notice aborted_ before it leaves everything in
// place and marks the transfer orphaned.
constexpr DWORD kCloseWaitMs = 10000;
// A Content-Length only sizes the buffer up to this; the rest grows as data
// arrives, so a false length cannot make us allocate for it.
constexpr size_t kMaxReserveFromLength = 4u * 1024 * 1024;

// SetOptions uses this in place of kStallSeconds only when it is above zero.
std::atomic<long> stallSecondsForTesting{0};

bool IsStatusLine(const char* data, size_t size) {
  return size >= 5 && std::memcmp(data, "HTTP/", 5) == 0;
}

// The line that ends a header block; a bare line feed counts as well as CR LF.
bool IsBlankLine(const char* data, size_t size) {
  return (size == 2 && data[0] == '\r' && data[1] == '\n') || (size == 1 && data[0] == '\n');
}

std::wstring TrimWhiteSpace(const std::wstring& text) {
  const wchar_t* blanks = L" \t\r\n";
  size_t begin = text.find_first_not_of(blanks);
  if (begin == std::wstring::npos) return {};
  size_t end = text.find_last_not_of(blanks);
  return text.substr(begin, end - begin + 1);
}

}  // namespace

void SetStallLimitForTesting(long seconds) { stallSecondsForTesting = seconds; }

CurlHandle::CurlHandle() : responseHeaders_(17) {}

CurlHandle::~CurlHandle() {
  Close();
  // The thread still uses this object's memory, so here the wait has no limit. Close's own wait
  // timed out and left the event unconsumed, so the second Close finds it signalled and goes on to
  // free everything.
  if (orphaned_ && thread_) {
    ::WaitForSingleObject(thread_.get(), INFINITE);
    orphaned_ = false;
    Close();
  }
}

void CurlHandle::Close() {
  aborted_ = true;
  {
    // The lock keeps RunMultiTransfer from cleaning up the multi handle between the test and the
    // wake-up.
    platform::ScopedLock lock(uploadLock_);
    if (multi_) curl_multi_wakeup(multi_);
  }
  if (doneEvent_) {
    if (::WaitForSingleObject(doneEvent_.get(), kCloseWaitMs) != WAIT_OBJECT_0) {
      // Nothing is released yet; a later Close waits again, and Open refuses to start while this
      // is set.
      orphaned_ = true;
      return;
    }
    doneEvent_.reset();
  }
  thread_.reset();
  orphaned_ = false;
  if (easy_) {
    // The pool refuses a handle it does not hold, either because it was made without the pool or
    // because the pool has shut down; then it is ours to clean up.
    if (!GetCurlHandlePool().Release(easy_)) curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  if (headerList_) {
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
  }
  ResetResponse();
  platform::ScopedLock lock(uploadLock_);
  uploadQueue_.clear();
  resumeWanted_ = false;
}

// Close runs before params_ is overwritten, since a running transfer thread still reads it. A
// failure further down leaves easy_ set for the next Close to give back.
bool CurlHandle::Open(const HttpRequestParams& params) {
  Close();
  if (orphaned_) return false;
  params_ = params;
  GetCurlGlobal();
  easy_ = params_.usePool ? GetCurlHandlePool().Acquire(params_) : curl_easy_init();
  if (!easy_) return false;
  // A pooled handle keeps its connections and cookies but none of the
  // options of its previous request (a freed POST body among them).
  curl_easy_reset(easy_);
  if (!BuildHeaderList()) return false;
  SetOptions();
  return true;
}

// Carriage returns and line feeds each end a line and empty pieces are skipped: "A: 1\r\nB: 2"
// gives "A: 1" at 0, nothing at 5 and "B: 2" at 6.
bool CurlHandle::BuildHeaderList() {
  if (headerList_) {
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
  }
  std::string text;
  if (!WideToUtf8(params_.headers, text)) return false;
  curl_slist* list = nullptr;
  auto append = [&](const std::string& line) {
    // On failure the append returns null and leaves the old list alone, so list still holds what
    // the error path has to free.
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) return false;
    list = grown;
    return true;
  };
  size_t at = 0;
  bool ok = true;
  while (ok && at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    if (end > at) ok = append(text.substr(at, end - at));
    at = end + 1;
  }
  if (ok && params_.chunked) ok = append("Transfer-Encoding: chunked");
  // An empty Expect, so that a body goes out without waiting for a
  // 100-continue answer first.
  if (ok) ok = append("Expect:");
  if (!ok) {
    curl_slist_free_all(list);
    return false;
  }
  headerList_ = list;
  // libcurl keeps the pointer and does not copy the list, so it has to live until the transfer is
  // over.
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
  return true;
}

void CurlHandle::SetOptions() {
  curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(params_.timeout));
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy_, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  std::wstring caFile = GetCertificateAuthorityFile();
  if (!caFile.empty()) {
    caFile_ = ToUtf8(caFile);
    curl_easy_setopt(easy_, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROXY_CAINFO, caFile_.c_str());
  }
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects);
  if (params_.timeout == 0) {
    // Nothing else would ever end a transfer with a peer that stalls.
    const long testing = stallSecondsForTesting;
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, testing > 0 ? testing : kStallSeconds);
  }
  urlUtf8_ = ToUtf8(params_.url);
  curl_easy_setopt(easy_, CURLOPT_URL, urlUtf8_.c_str());
  ApplyProxySettings(easy_, params_.url);

  ResetResponse();
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlHandle::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlHandle::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);

  curl_easy_setopt(easy_, CURLOPT_HTTPGET, 0L);
  curl_easy_setopt(easy_, CURLOPT_POST, 0L);
  curl_easy_setopt(easy_, CURLOPT_NOBODY, 0L);
  // Cookies live as long as the easy handle, so a pooled one keeps them for
  // its host.
  if (params_.useCookies) curl_easy_setopt(easy_, CURLOPT_COOKIEFILE, "");
  // The first case that applies wins: a chunked upload ignores params_.body, and a request with a
  // body is a POST even when headOnly is set.
  if (params_.chunked) {
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    curl_easy_setopt(easy_, CURLOPT_READFUNCTION, &CurlHandle::OnUpload);
    curl_easy_setopt(easy_, CURLOPT_READDATA, this);
  } else if (params_.body && params_.bodySize) {
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes; they must stay valid until the transfer ends.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, params_.body);
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE, static_cast<long>(params_.bodySize));
  } else if (params_.headOnly) {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  }
  const bool progress = params_.delegate != nullptr;
  curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, progress ? 0L : 1L);
  curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlHandle::OnProgress);
  curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, progress ? this : nullptr);
}

bool CurlHandle::Perform(const HttpRequestParams& params) {
  if (!Open(params)) return false;
  // Open closed any earlier transfer and so marked it aborted; this one must
  // not stop itself for that.
  aborted_ = false;
  if (!params_.delegate) return FinishTransfer(RunTransfer());

  // The event has to exist before the thread does, as signalling it is the thread's last act.
  doneEvent_.reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!doneEvent_) return false;
  thread_.reset(::CreateThread(nullptr, 0, &CurlHandle::TransferThread, this, 0, nullptr));
  if (!thread_) {
    // With no thread to signal it, an event left here would make the next Close wait its full time
    // and take the transfer for orphaned.
    doneEvent_.reset();
    return false;
  }
  return true;
}

bool CurlHandle::FinishTransfer(int result) {
  // A peer that closes in the middle of the headers leaves libcurl content
  // with what it got.
  if (result != CURLE_OK || !headersComplete_) return false;
  bool encoded = false;
  if (!DecodeBody(decoded_, encoded)) {
    decoded_.clear();
    bodyState_ = BodyState::kUndecodable;
    return false;
  }
  bodyState_ = BodyState::kDecoded;
  // decoded_ is now the only copy needed, so the compressed bytes need not stay in memory beside
  // it.
  if (encoded) body_.Clear();
  return true;
}

int CurlHandle::RunTransfer() {
  if (params_.chunked) return RunMultiTransfer();
  return curl_easy_perform(easy_);
}

// A paused upload can only be resumed on the thread that drives the
// transfer, so a chunked upload runs in a multi loop that a push wakes.
int CurlHandle::RunMultiTransfer() {
  CURLM* multi = curl_multi_init();
  if (!multi) return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi, easy_) != CURLM_OK) {
    curl_multi_cleanup(multi);
    return CURLE_OUT_OF_MEMORY;
  }
  {
    // Chunks pushed before this point only set resumeWanted_, which the first pass of the loop
    // picks up.
    platform::ScopedLock lock(uploadLock_);
    multi_ = multi;
  }
  // Stands when the loop ends because of aborted_; a finished transfer replaces it with its own
  // code.
  int result = CURLE_ABORTED_BY_CALLBACK;
  for (;;) {
    if (aborted_) break;
    bool resume = false;
    {
      // The flag is taken and cleared in one step before resuming, so a chunk pushed later sets it
      // again and gets a pass of its own.
      platform::ScopedLock lock(uploadLock_);
      resume = resumeWanted_;
      resumeWanted_ = false;
    }
    if (resume) curl_easy_pause(easy_, CURLPAUSE_CONT);
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (!running) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;
      break;
    }
    // Sleeps for up to a second. A wake-up sent before the poll begins still ends it at once, so a
    // push in between is not held up.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  {
    // Withdrawn under the lock before the clean-up, so that neither a push nor Close can wake a
    // multi handle that is being destroyed.
    platform::ScopedLock lock(uploadLock_);
    multi_ = nullptr;
  }
  curl_multi_remove_handle(multi, easy_);
  curl_multi_cleanup(multi);
  return result;
}

// OnComplete is called whatever result the transfer gave, unless it was aborted. The event is set
// after it returns, so Close on another thread waits for the delegate too; from then on self may
// be gone and is not touched.
DWORD WINAPI CurlHandle::TransferThread(void* param) {
  CurlHandle* self = static_cast<CurlHandle*>(param);
  self->RunTransfer();
  {
    platform::ScopedLock lock(self->uploadLock_);
    self->uploadQueue_.clear();
  }
  if (!self->aborted_) self->params_.delegate->OnComplete(self);
  ::SetEvent(self->doneEvent_.get());
  return 0;
}

// Perform's opening Close empties the queue, so chunks count only when pushed after that; once
// aborted, they are refused.
bool CurlHandle::PushUploadChunk(const void* bytes, size_t size) {
  platform::ScopedLock lock(uploadLock_);
  if (aborted_) return false;
  auto chunk = std::make_unique<CurlBuffer>();
  if (!chunk->Append(bytes, size)) return false;
  uploadQueue_.push_back(std::move(chunk));
  resumeWanted_ = true;
  if (multi_ && curl_multi_wakeup(multi_) != CURLM_OK) return false;
  return true;
}

// Takes no lock itself; the caller holds uploadLock_.
void CurlHandle::FreeUploadQueue() { uploadQueue_.clear(); }

size_t CurlHandle::OnUpload(char* data, size_t size, size_t count, void* param) {
  CurlHandle* self = static_cast<CurlHandle*>(param);
  if (!self) return 0;
  platform::ScopedLock lock(self->uploadLock_);
  if (self->aborted_) {
    self->FreeUploadQueue();
    return 0;
  }
  while (!self->uploadQueue_.empty()) {
    CurlBuffer& head = *self->uploadQueue_.front();
    // A chunk pushed with size 0 is the end mark: returning 0 tells libcurl that the body is
    // complete.
    if (head.size() == 0) {
      self->uploadQueue_.pop_front();
      return 0;
    }
    // A used-up chunk is dropped here rather than returned as 0 bytes, which would end the upload
    // early. A chunk of 20000 bytes read through a 16384-byte buffer gives 16384, then 3616, and
    // is dropped on the third call.
    if (head.remaining() == 0) {
      self->uploadQueue_.pop_front();
      continue;
    }
    return head.Read(data, size * count);
  }
  // An empty queue means more may come; the upload rests until a push sets resumeWanted_.
  return CURL_READFUNC_PAUSE;
}

size_t CurlHandle::OnBody(char* data, size_t size, size_t count, void* param) {
  CurlHandle* self = static_cast<CurlHandle*>(param);
  if (!self || self->aborted_) return 0;
  size_t n = size * count;
  // Returning fewer bytes than were offered makes libcurl fail the transfer with a write error.
  if (self->body_.size() + n > kMaxResponseBodySize) return 0;
  return self->body_.Append(data, n) ? n : 0;
}

size_t CurlHandle::OnHeader(char* data, size_t size, size_t count, void* param) {
  CurlHandle* self = static_cast<CurlHandle*>(param);
  if (!self || self->aborted_) return 0;
  const size_t n = size * count;
  // Nothing may unwind through libcurl; running out of memory fails the
  // transfer instead.
  try {
    return self->AddHeaderLine(data, n) ? n : 0;
  } catch (...) {
    return 0;
  }
}

void CurlHandle::ResetResponse() {
  body_.Clear();
  responseHeaders_.clear();
  responseHeaderBytes_ = 0;
  transferHeaderBytes_ = 0;
  headersComplete_ = false;
  bodyState_ = BodyState::kAsReceived;
  ByteArray().swap(decoded_);
}

bool CurlHandle::AddHeaderLine(const char* data, size_t n) {
  transferHeaderBytes_ += n;
  if (transferHeaderBytes_ > kMaxTransferHeaderBytes) return false;
  if (IsStatusLine(data, n)) {
    // Each response of a redirect chain, and each interim answer, starts
    // afresh: only the last one is the response.
    body_.Clear();
    responseHeaders_.clear();
    responseHeaderBytes_ = 0;
    headersComplete_ = false;
    return true;
  }
  if (IsBlankLine(data, n)) {
    headersComplete_ = true;
    return true;
  }
  responseHeaderBytes_ += n;
  if (responseHeaderBytes_ > kMaxResponseHeaderBytes) return false;
  std::wstring line;
  // A line that is not valid UTF-8 is dropped without failing the transfer.
  if (!Utf8ToWide(data, n, line)) return true;
  size_t at = 0;
  while (at < line.size()) {
    size_t end = line.find_first_of(L"\r\n", at);
    if (end == std::wstring::npos) end = line.size();
    std::wstring piece = line.substr(at, end - at);
    at = end + 1;
    size_t colon = piece.find(L':');
    if (colon == std::wstring::npos) continue;
    std::wstring name = piece.substr(0, colon);
    std::wstring value = TrimWhiteSpace(piece.substr(colon + 1));
    // A trailer after a chunked body must not empty it.
    if (name == L"Content-Length" && !params_.headOnly && !headersComplete_) {
      // A length of 100 MiB passes but reserves only 4 MiB, while 200 MiB fails before any body is
      // read. Text that is no number counts as 0. Should the reservation fail, Append still grows
      // the buffer as data comes.
      unsigned long long length = wcstoull(value.c_str(), nullptr, 10);
      if (length > kMaxResponseBodySize) return false;
      body_.Reserve(std::min<size_t>(static_cast<size_t>(length), kMaxReserveFromLength));
    }
    // A repeated header, such as Set-Cookie, keeps each value in order of arrival.
    responseHeaders_[name].push_back(value);
  }
  return true;
}

// A non-zero return makes libcurl abort. Once body bytes have arrived only the download is
// reported, and a total libcurl does not know, which it gives as 0, reaches the delegate as -1.
int CurlHandle::OnProgress(void* param, int64_t downloadTotal, int64_t downloaded,
                           int64_t uploadTotal, int64_t uploaded) {
  CurlHandle* self = static_cast<CurlHandle*>(param);
  if (!self) return 0;
  if (self->aborted_) return 1;
  if (!self->params_.delegate) return 0;
  try {
    if (downloaded > 0)
      self->params_.delegate->OnDownloadProgress(self, downloaded,
                                                 downloadTotal ? downloadTotal : -1);
    else if (uploaded > 0)
      self->params_.delegate->OnUploadProgress(self, uploaded, uploadTotal ? uploadTotal : -1);
  } catch (...) {
    return 1;
  }
  return 0;
}

// Gives 0 before a response has arrived and again after Close, which gives the easy handle away.
uint32_t CurlHandle::GetResponseCode() const {
  long code = 0;
  if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  return static_cast<uint32_t>(code);
}

// True with encoded false means the body is to be used as received and decoded stays empty; an
// encoding not listed here, such as "br", ends that way too.
bool CurlHandle::DecodeBody(ByteArray& decoded, bool& encoded) const {
  decoded.clear();
  encoded = false;
  auto found = responseHeaders_.find(L"Content-Encoding");
  if (found == responseHeaders_.end() || found->second.empty()) return true;
  const std::wstring& encoding = found->second.front();
  CompressionFormat format;
  if (encoding == L"deflate")
    format = kCompressionDeflate;
  else if (encoding == L"gzip" || encoding == L"x-gzip" || encoding == L"compress" ||
           encoding == L"x-compress")
    format = kCompressionAuto;
  else
    return true;
  encoded = true;
  // A cut or corrupt stream, or one past the decompression limit, is no
  // answer; what was decoded of it must not pass for one.
  return ZlibDecompress(body_.data(), body_.size(), decoded, format);
}

bool CurlHandle::GetResponseBody(ByteArray& bytes) const {
  bytes.clear();
  switch (bodyState_) {
    case BodyState::kUndecodable:
      return false;
    case BodyState::kDecoded:
      if (!decoded_.empty()) {
        bytes = decoded_;
        return true;
      }
      // Either the body was not encoded and body_ holds it, or it decoded to nothing and
      // FinishTransfer cleared body_; copying body_ is right for both.
      break;
    // An asynchronous transfer does not pass through FinishTransfer, so each call decodes body_
    // anew.
    case BodyState::kAsReceived: {
      bool encoded = false;
      if (!DecodeBody(bytes, encoded)) {
        bytes.clear();
        return false;
      }
      if (encoded) return true;
      break;
    }
  }
  bytes.assign(body_.data(), body_.data() + body_.size());
  return true;
}

// When the header is absent, values keeps what the caller had in it.
bool CurlHandle::GetResponseHeader(const std::wstring& name,
                                   std::vector<std::wstring>& values) const {
  auto found = responseHeaders_.find(name);
  if (found == responseHeaders_.end()) return false;
  values = found->second;
  return true;
}

}  // namespace net
