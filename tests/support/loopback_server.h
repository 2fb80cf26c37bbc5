// A small HTTP/1.1 server on 127.0.0.1 for the tests: it listens on a port the
// system picks, answers from routes the test sets up, records every request
// exactly as it arrived and stops by itself after a bounded time. In proxy
// mode it is a forward proxy (absolute-form requests, CONNECT, SOCKS4 and
// SOCKS5) to other servers on 127.0.0.1 only. HTTPS peers are in tls_peer.h:
// Wine's Schannel cannot take the server side of a handshake.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct HttpHeader {
  std::string name;
  std::string value;
};

// One request as the server read it.
struct RecordedRequest {
  std::string method;
  std::string target;  // as written in the request line (origin or absolute form)
  std::string path;    // the target's path with its query, host part removed
  std::string version;
  std::vector<HttpHeader> headers;  // in arrival order, names as written
  std::string body;                 // chunked bodies are joined
  bool chunked = false;
  std::vector<size_t> chunkSizes;  // each body chunk's size, in arrival order
  std::vector<DWORD> chunkTicks;   // GetTickCount when each chunk was read
  int connection = 0;              // 1 for the first accepted connection, and so on

  // First value under the name, compared without case; empty when absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
  std::vector<std::string> HeaderValues(const std::string& name) const;
};

// A canned answer.
struct Response {
  enum class Framing { kContentLength, kChunked, kClose };

  int status = 200;
  std::string reason;  // empty: the usual text for the status
  // Sent as given, in order; repeats allowed. A Content-Length or
  // Transfer-Encoding given here replaces the one the framing would add.
  std::vector<HttpHeader> headers;
  std::string body;
  Framing framing = Framing::kContentLength;
  // With kChunked the body goes out in these pieces (body is then ignored);
  // when empty, the body is one chunk.
  std::vector<std::string> chunks;
  DWORD delayMs = 0;       // before the status line
  DWORD chunkDelayMs = 0;  // between two chunks
  bool closeAfter = false;

  static Response Text(int status, const std::string& body,
                       const std::string& contentType = "text/plain; charset=utf-8");
  static Response Redirect(const std::string& location, int status = 302);
  Response& With(const std::string& name, const std::string& value) {
    headers.push_back({name, value});
    return *this;
  }
};

// Lets a handler write a long chunked answer at its own pace.
class ResponseStream {
 public:
  virtual ~ResponseStream() = default;
  virtual bool Begin(int status, const std::vector<HttpHeader>& headers) = 0;
  // False once the client has gone.
  virtual bool Write(const std::string& bytes) = 0;
  virtual bool End() = 0;
};

// Lets a handler answer with bytes of its own making (broken framing,
// endless headers, a stall); the connection closes once the handler returns.
class RawReply {
 public:
  virtual ~RawReply() = default;
  // False once the client has gone or the server stops.
  virtual bool Send(const std::string& bytes) = 0;
  virtual bool Pause(DWORD ms) = 0;
};

using Handler = std::function<Response(const RecordedRequest&)>;
using StreamHandler = std::function<void(const RecordedRequest&, ResponseStream&)>;
using RawHandler = std::function<void(const RecordedRequest&, RawReply&)>;

// A tunnel the proxy opened: "CONNECT", "SOCKS4" or "SOCKS5".
struct TunnelRecord {
  std::string kind;
  std::string destination;  // host:port
  std::string user;
  std::string password;
};

struct ServerConfig {
  bool proxy = false;
  // With a user name the proxy asks for these credentials (HTTP Basic,
  // the SOCKS4 user id, SOCKS5 user/password) and refuses others.
  std::string proxyUser;
  std::string proxyPassword;
  // The server stops by itself this long after Start.
  DWORD lifetimeMs = 60000;
};

class LoopbackServer {
 public:
  LoopbackServer();
  explicit LoopbackServer(const ServerConfig& config);
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  // Binds 127.0.0.1 on a port the system picks and starts accepting.
  bool Start();
  void Stop();

  unsigned short port() const { return port_; }
  // "127.0.0.1:PORT", and "http://127.0.0.1:PORT" + path.
  std::string HostPort() const;
  std::string Url(const std::string& path = "") const;
  std::wstring WideUrl(const std::string& path = "") const;
  std::wstring WideHost() const;  // "http://127.0.0.1:PORT"

  // Routes match the request path without its query. Unrouted paths get 404.
  void Route(const std::string& path, const Response& response);
  void Route(const std::string& path, Handler handler);
  void RouteStream(const std::string& path, StreamHandler handler);
  void RouteRaw(const std::string& path, RawHandler handler);

  std::vector<RecordedRequest> Requests() const;
  size_t RequestCount() const;
  RecordedRequest LastRequest() const;
  std::vector<TunnelRecord> Tunnels() const;
  // Waits until at least count requests were recorded.
  bool WaitForRequests(size_t count, DWORD timeoutMs) const;
  // Connections accepted so far, and those still open.
  int AcceptedConnections() const { return accepted_.load(); }
  int OpenConnections() const { return open_.load(); }
  bool WaitForOpenConnections(int count, DWORD timeoutMs) const;

  class Connection;  // one accepted socket; only the server's own code uses it

 private:
  struct Route_ {
    Handler handler;
    StreamHandler stream;
    RawHandler raw;
  };

  void AcceptLoop();
  void Serve(uintptr_t socket, int id);
  bool FindRoute(const std::string& path, Route_& route) const;
  void Record(const RecordedRequest& request);
  void RecordTunnel(const TunnelRecord& tunnel);
  bool Running() const;

  ServerConfig config_;
  uintptr_t listener_;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  DWORD deadline_ = 0;
  std::thread acceptor_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, Route_> routes_;
  std::vector<RecordedRequest> requests_;
  std::vector<TunnelRecord> tunnels_;
  std::vector<std::thread> workers_;
  std::vector<uintptr_t> sockets_;
  std::atomic<int> accepted_{0};
  std::atomic<int> open_{0};
};

// Body encoders for canned answers.
std::string GzipBytes(const std::string& bytes);
std::string ZlibBytes(const std::string& bytes);
std::string RawDeflateBytes(const std::string& bytes);

struct MultipartPart {
  std::vector<HttpHeader> headers;
  std::string name;
  std::string filename;  // empty for a plain field
  bool hasFilename = false;
  std::string contentType;
  std::string data;
};

// Splits a multipart/form-data body by the boundary of its Content-Type.
bool ParseMultipart(const RecordedRequest& request, std::vector<MultipartPart>& parts);

std::string Base64(const std::string& bytes);

}  // namespace testing_support
