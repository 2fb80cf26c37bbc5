/*
 * Serves HTTP on a loopback port for tests, records every complete request, and can also act as an
 * HTTP, SOCKS4 or SOCKS5 proxy to other loopback ports. Start binds a free port and runs an accept
 * thread, which gives each connection a worker running Serve; that reads requests through a
 * Connection, looks up the route and writes the answer. Routes, records, sockets and workers are
 * shared under one mutex. Stop, or the end of the configured lifetime, makes the waits give up.
 * Helpers at the end compress bodies, encode Base64 and take multipart bodies apart.
 */
#include "tests/support/loopback_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace testing_support {
namespace {

// Every wait in the server is cut into slices this long, so Stop and the
// lifetime limit are noticed quickly.
constexpr DWORD kSliceMs = 50;

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts are needed since tolower is undefined for negative values, which a plain char above 127
// may have.
bool EqualsNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ::tolower(static_cast<unsigned char>(x)) ==
                  ::tolower(static_cast<unsigned char>(y));
         });
}

// Line ends are cut at the back but not at the front; a text of spaces and tabs alone becomes
// empty.
std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// A status outside the list still needs some phrase to fill its status line: 418 goes out as
// "HTTP/1.1 418 Status".
const char* ReasonFor(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 407:
      return "Proxy Authentication Required";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// WSACleanup has to match a successful WSAStartup, so the outcome is remembered for the
// destructor.
class WinsockUser {
 public:
  WinsockUser() {
    WSADATA data;
    ok_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~WinsockUser() {
    if (ok_) ::WSACleanup();
  }

 private:
  bool ok_ = false;
};

// A local static starts Winsock once, at the first call, even when several threads call it
// together.
WinsockUser& Winsock() {
  static WinsockUser user;
  return user;
}

// The sign and size of windowBits choose the wrapping of the same deflate data. Everything goes
// through one deflate call with Z_FINISH, so the output must be large enough beforehand;
// deflateBound is asked after the initialisation because the bound depends on the wrapping. A
// failure gives an empty string.
std::string Compress(const std::string& bytes, int windowBits) {
  z_stream stream = {};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return {};
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

}  // namespace

// One accepted socket with a read buffer; every wait gives up when the
// server stops.
class LoopbackServer::Connection {
 public:
  // The buffer may hold more than the last read asked for, such as the start of the next request
  // or the first bytes of a tunnel, so all reading of the client has to go through it or empty it
  // first.
  Connection(SOCKET socket, const LoopbackServer& server) : socket_(socket), server_(server) {}

  // Waits for more bytes; false when the peer closed or the server stops.
  bool Fill() {
    // Waits with select and not in recv, so that Running is looked at again after each slice.
    for (;;) {
      if (!server_.Running()) return false;
      fd_set read;
      FD_ZERO(&read);
      FD_SET(socket_, &read);
      timeval slice = {0, static_cast<long>(kSliceMs * 1000)};
      int ready = ::select(0, &read, nullptr, nullptr, &slice);
      if (ready < 0) return false;
      if (ready == 0) continue;
      char chunk[16384];
      int got = ::recv(socket_, chunk, sizeof(chunk), 0);
      // Zero means the peer closed its side, a negative value an error; both end the connection.
      if (got <= 0) return false;
      buffer_.append(chunk, got);
      return true;
    }
  }

  // Returns the line without its CRLF and leaves what follows in the buffer. It gives up once more
  // than 1 MiB has gathered without a line end.
  bool ReadLine(std::string& line) {
    for (;;) {
      size_t end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
      }
      if (buffer_.size() > (1 << 20) || !Fill()) return false;
    }
  }

  // Appends to out and does not clear it, so callers pass an empty string. On failure out is
  // untouched and the bytes that came stay in the buffer.
  bool ReadExactly(size_t count, std::string& out) {
    while (buffer_.size() < count)
      if (!Fill()) return false;
    out.append(buffer_, 0, count);
    buffer_.erase(0, count);
    return true;
  }

  // Leaves the byte in the buffer, so Serve can tell the protocol by it and then read the message
  // from its beginning.
  bool PeekByte(unsigned char& byte) {
    while (buffer_.empty())
      if (!Fill()) return false;
    byte = static_cast<unsigned char>(buffer_[0]);
    return true;
  }

  // One send may take just part of the bytes, hence the loop.
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      int n = ::send(socket_, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
      if (n <= 0) return false;
      sent += n;
    }
    return true;
  }

  // Waits without reading input; false when the server stops meanwhile.
  bool Sleep(DWORD ms) {
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < ms) {
      if (!server_.Running()) return false;
      ::Sleep(std::min<DWORD>(kSliceMs, ms - (::GetTickCount() - start)));
    }
    return true;
  }

  SOCKET socket() const { return socket_; }
  std::string& buffer() { return buffer_; }

 private:
  SOCKET socket_;
  const LoopbackServer& server_;
  std::string buffer_;
};

namespace {

// Writes an answer in chunks, in the order Begin, Write, End. A failed send clears ok_, after
// which Write and End send nothing more. For a HEAD request the headers go out and the body calls
// succeed without sending.
class ChunkedStream : public ResponseStream {
 public:
  ChunkedStream(LoopbackServer::Connection& connection, bool head)
      : connection_(connection), head_(head) {}
  bool Begin(int status, const std::vector<HttpHeader>& headers) override {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + ReasonFor(status) + "\r\n";
    for (const HttpHeader& header : headers) text += header.name + ": " + header.value + "\r\n";
    text += "Transfer-Encoding: chunked\r\n\r\n";
    begun_ = true;
    return ok_ = connection_.Send(text);
  }
  bool Write(const std::string& bytes) override {
    // An empty write must be left out, as a chunk of size zero would end the body.
    if (!ok_ || head_ || bytes.empty()) return ok_;
    char size[16];
    // The size goes out in hexadecimal: 26 bytes are announced as "1a".
    std::snprintf(size, sizeof(size), "%zx\r\n", bytes.size());
    return ok_ = connection_.Send(size + bytes + "\r\n");
  }
  bool End() override {
    // Serve calls End after the handler has, so a second call must not send the closing chunk
    // again.
    if (!ok_ || ended_) return ok_;
    ended_ = true;
    if (head_) return true;
    return ok_ = connection_.Send("0\r\n\r\n");
  }
  bool begun() const { return begun_; }
  bool ok() const { return ok_; }

 private:
  LoopbackServer::Connection& connection_;
  bool head_;
  bool begun_ = false;
  bool ended_ = false;
  bool ok_ = true;
};

// Passes bytes on without any framing, so the handler writes the status line and everything after
// it, malformed if it likes.
class RawConnectionReply : public RawReply {
 public:
  explicit RawConnectionReply(LoopbackServer::Connection& connection) : connection_(connection) {}
  bool Send(const std::string& bytes) override { return connection_.Send(bytes); }
  bool Pause(DWORD ms) override { return connection_.Sleep(ms); }

 private:
  LoopbackServer::Connection& connection_;
};

// Stops after the empty line that ends the headers, so the body is next in the buffer. A line
// without a colon is skipped; "Host:  a " gives the name "Host" and the value "a".
bool ReadHeaders(LoopbackServer::Connection& connection, std::vector<HttpHeader>& headers) {
  std::string line;
  for (;;) {
    if (!connection.ReadLine(line)) return false;
    if (line.empty()) return true;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    headers.push_back({line.substr(0, colon), Trim(line.substr(colon + 1))});
  }
}

// The first header of the name wins. A missing header and an empty one both give an empty string;
// HasHeaderIn tells them apart.
std::string FindHeader(const std::vector<HttpHeader>& headers, const std::string& name) {
  for (const HttpHeader& header : headers)
    if (EqualsNoCase(header.name, name)) return header.value;
  return {};
}

bool HasHeaderIn(const std::vector<HttpHeader>& headers, const std::string& name) {
  for (const HttpHeader& header : headers)
    if (EqualsNoCase(header.name, name)) return true;
  return false;
}

// Chunked encoding is looked at before Content-Length. A request with neither has no body, and
// reading on for one would stall until the client sent more.
bool ReadBody(LoopbackServer::Connection& connection, RecordedRequest& request) {
  std::string encoding = FindHeader(request.headers, "Transfer-Encoding");
  if (encoding.find("chunked") != std::string::npos) {
    request.chunked = true;
    std::string line;
    for (;;) {
      if (!connection.ReadLine(line)) return false;
      // strtoul stops at the first character that is no hexadecimal digit, so "1a;name=x" reads as
      // 26 and the extension is ignored.
      size_t size = std::strtoul(line.c_str(), nullptr, 16);
      if (size == 0) {
        // Trailers end with an empty line.
        do {
          if (!connection.ReadLine(line)) return false;
        } while (!line.empty());
        return true;
      }
      std::string data;
      // The further ReadLine takes the CRLF behind the data; left there, it would be read as the
      // next size line.
      if (!connection.ReadExactly(size, data) || !connection.ReadLine(line)) return false;
      // Sizes and arrival times stay in step, one entry each per chunk, so a test can see whether
      // a body came in pieces over time.
      request.chunkSizes.push_back(size);
      request.chunkTicks.push_back(::GetTickCount());
      request.body += data;
    }
  }
  std::string length = FindHeader(request.headers, "Content-Length");
  if (length.empty()) return true;
  return connection.ReadExactly(std::strtoul(length.c_str(), nullptr, 10), request.body);
}

// Splits "host:port"; only loopback destinations are allowed.
bool ParseLoopbackDestination(const std::string& hostPort, sockaddr_in& address) {
  // "localhost:8080" splits into the name and 8080; without a colon the port is 80. The name is
  // never resolved: both accepted spellings lead to the loopback address set below.
  size_t colon = hostPort.rfind(':');
  std::string host = colon == std::string::npos ? hostPort : hostPort.substr(0, colon);
  int port = colon == std::string::npos ? 80 : std::atoi(hostPort.c_str() + colon + 1);
  if (host != "127.0.0.1" && host != "localhost") return false;
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  // A port that is no number reads as 0 and is refused here. The address is filled in by then, so
  // callers may use it only on true.
  return port > 0;
}

void SetNoDelay(SOCKET s) {
  BOOL noDelay = TRUE;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof(noDelay));
}

// The caller owns the returned socket and closes it; on failure there is none to close.
SOCKET ConnectTo(const sockaddr_in& address) {
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  // The proxy relays whatever arrives as it comes (a TLS handshake in small
  // flights among it), so no write may wait for an acknowledgement.
  SetNoDelay(s);
  if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    ::closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
  return FindHeader(headers, name);
}

bool RecordedRequest::HasHeader(const std::string& name) const {
  return HasHeaderIn(headers, name);
}

// Keeps repeated headers in the order received, where Header gives the first alone.
std::vector<std::string> RecordedRequest::HeaderValues(const std::string& name) const {
  std::vector<std::string> values;
  for (const HttpHeader& header : headers)
    if (EqualsNoCase(header.name, name)) values.push_back(header.value);
  return values;
}

// An empty content type sends no Content-Type header at all, not an empty one.
Response Response::Text(int status, const std::string& body, const std::string& contentType) {
  Response response;
  response.status = status;
  response.body = body;
  if (!contentType.empty()) response.headers.push_back({"Content-Type", contentType});
  return response;
}

Response Response::Redirect(const std::string& location, int status) {
  Response response = Text(status, "moved");
  response.headers.push_back({"Location", location});
  return response;
}

LoopbackServer::LoopbackServer() : LoopbackServer(ServerConfig()) {}

LoopbackServer::LoopbackServer(const ServerConfig& config)
    : config_(config), listener_(INVALID_SOCKET) {
  // Called here so that Winsock runs before any socket is made. A server of static lifetime is
  // also destroyed before Winsock is cleaned up, as its construction finished later.
  Winsock();
}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start() {
  SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one, so servers can run side by side; getsockname then
  // tells which it was.
  address.sin_port = 0;
  int length = sizeof(address);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener, SOMAXCONN) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::closesocket(listener);
    return false;
  }
  // Everything the accept thread reads, the listener, the deadline and the stop flag, is set
  // before the thread starts.
  listener_ = listener;
  port_ = ntohs(address.sin_port);
  deadline_ = ::GetTickCount() + config_.lifetimeMs;
  stop_ = false;
  acceptor_ = std::thread(&LoopbackServer::AcceptLoop, this);
  return true;
}

// The order matters. The accept thread is joined first, so no connection can be added afterwards;
// the sockets are then shut down to wake workers blocked in a read or a write. A further call
// finds nothing left to do.
void LoopbackServer::Stop() {
  stop_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Shuts down without closing, as each worker closes its own socket.
    for (uintptr_t s : sockets_) ::shutdown(static_cast<SOCKET>(s), SD_BOTH);
    // The threads are moved out and joined without the lock, because a worker takes the same mutex
    // to remove its socket; joining under it would wait forever.
    workers.swap(workers_);
  }
  for (std::thread& worker : workers) worker.join();
  if (listener_ != INVALID_SOCKET) {
    ::closesocket(static_cast<SOCKET>(listener_));
    listener_ = INVALID_SOCKET;
  }
}

bool LoopbackServer::Running() const {
  // Compares by the sign of the difference, so a wrap of the tick counter does no harm: with the
  // deadline at 0x10 and the counter at 0xFFFFFFF0 the difference is -32, and the server still
  // runs.
  return !stop_ && static_cast<LONG>(::GetTickCount() - deadline_) < 0;
}

std::string LoopbackServer::HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://" + HostPort() + path;
}

std::wstring LoopbackServer::WideUrl(const std::string& path) const {
  std::string url = Url(path);
  // Widens character by character, which fits addresses in ASCII.
  return std::wstring(url.begin(), url.end());
}

std::wstring LoopbackServer::WideHost() const { return WideUrl(""); }

void LoopbackServer::Route(const std::string& path, const Response& response) {
  // The handler keeps a copy of the response, so the caller's may go away.
  Route(path, [response](const RecordedRequest&) { return response; });
}

void LoopbackServer::Route(const std::string& path, Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Exactly one of the three handlers is set, and Serve chooses by which it finds. A second
  // registration of a path replaces the first.
  routes_[path] = Route_{std::move(handler), nullptr, nullptr};
}

void LoopbackServer::RouteStream(const std::string& path, StreamHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = Route_{nullptr, std::move(handler), nullptr};
}

void LoopbackServer::RouteRaw(const std::string& path, RawHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = Route_{nullptr, nullptr, std::move(handler)};
}

bool LoopbackServer::FindRoute(const std::string& path, Route_& route) const {
  // The query is no part of a route: "/a?x=1" looks up "/a". Without a question mark find gives
  // npos, and the whole path is kept.
  std::string bare = path.substr(0, path.find('?'));
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = routes_.find(bare);
  if (found == routes_.end()) return false;
  // Copied out so the handler runs without the lock; it may take long, or call the server's own
  // methods, which lock the same mutex.
  route = found->second;
  return true;
}

void LoopbackServer::Record(const RecordedRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(request);
  // Wakes WaitForRequests, which then counts again.
  changed_.notify_all();
}

void LoopbackServer::RecordTunnel(const TunnelRecord& tunnel) {
  std::lock_guard<std::mutex> lock(mutex_);
  tunnels_.push_back(tunnel);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
  // Returned as a copy, as workers may append while the test reads.
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

size_t LoopbackServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.size();
}

RecordedRequest LoopbackServer::LastRequest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_.empty() ? RecordedRequest() : requests_.back();
}

std::vector<TunnelRecord> LoopbackServer::Tunnels() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tunnels_;
}

bool LoopbackServer::WaitForRequests(size_t count, DWORD timeoutMs) const {
  // Counts from the server's start and not from this call, so it returns at once when enough
  // requests have already come.
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return requests_.size() >= count; });
}

bool LoopbackServer::WaitForOpenConnections(int count, DWORD timeoutMs) const {
  DWORD start = ::GetTickCount();
  // Polled because Serve lowers this count without notifying changed_.
  while (open_.load() != count) {
    if (::GetTickCount() - start >= timeoutMs) return false;
    ::Sleep(10);
  }
  return true;
}

void LoopbackServer::AcceptLoop() {
  SOCKET listener = static_cast<SOCKET>(listener_);
  while (Running()) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(listener, &read);
    timeval slice = {0, static_cast<long>(kSliceMs * 1000)};
    // A timeout and an error both lead back to the check of Running.
    if (::select(0, &read, nullptr, nullptr, &slice) <= 0) continue;
    SOCKET client = ::accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    // Chunked and streamed answers go out in several writes; without this,
    // delayed acknowledgements stall them on a kept-alive connection.
    SetNoDelay(client);
    // Numbers connections in the order accepted; the number goes into each request record, so a
    // test can tell whether a connection was used again.
    int id = ++accepted_;
    ++open_;
    // Held over both entries, so Stop finds a worker and its socket together, and a worker that
    // ends at once cannot remove its socket before it was added. Finished threads stay in the list
    // until Stop joins them.
    std::lock_guard<std::mutex> lock(mutex_);
    sockets_.push_back(client);
    workers_.emplace_back(&LoopbackServer::Serve, this, client, id);
  }
}

namespace {

// Copies bytes both ways until either side closes or the server stops.
void Relay(LoopbackServer::Connection& client, SOCKET upstream,
           const std::function<bool()>& running) {
  // The client may have sent tunnel data right behind its request; those bytes are already in the
  // buffer, where select would not see them, and have to go first.
  if (!client.buffer().empty()) {
    ::send(upstream, client.buffer().data(), static_cast<int>(client.buffer().size()), 0);
    client.buffer().clear();
  }
  SOCKET down = client.socket();
  char data[16384];
  while (running()) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(down, &read);
    FD_SET(upstream, &read);
    timeval slice = {0, static_cast<long>(kSliceMs * 1000)};
    int ready = ::select(0, &read, nullptr, nullptr, &slice);
    if (ready < 0) return;
    if (ready == 0) continue;
    for (SOCKET from : {down, upstream}) {
      if (!FD_ISSET(from, &read)) continue;
      SOCKET to = from == down ? upstream : down;
      int got = ::recv(from, data, sizeof(data), 0);
      // One side closing ends both directions; there is no half-open state.
      if (got <= 0) return;
      int sent = 0;
      while (sent < got) {
        int n = ::send(to, data + sent, got - sent, 0);
        if (n <= 0) return;
        sent += n;
      }
    }
  }
}

// Takes the text up to the zero byte and the zero itself, and leaves the rest for the tunnel.
bool ReadZeroTerminated(LoopbackServer::Connection& connection, std::string& text) {
  for (;;) {
    size_t end = connection.buffer().find('\0');
    if (end != std::string::npos) {
      text = connection.buffer().substr(0, end);
      connection.buffer().erase(0, end + 1);
      return true;
    }
    if (!connection.Fill()) return false;
  }
}

// The high byte comes first: 0x1F 0x90 is 31 * 256 + 144, or 8080. At least two bytes must be
// given.
std::string PortText(const std::string& bytes) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  return std::to_string(b(0) * 256 + b(1));
}

}  // namespace

// Runs on the connection's own thread from accept to close. The first byte decides between a SOCKS
// tunnel, which takes up the whole connection, and a loop of HTTP requests, where continue keeps
// the connection for the next request and break closes it.
void LoopbackServer::Serve(uintptr_t rawSocket, int id) {
  SOCKET socket = static_cast<SOCKET>(rawSocket);
  Connection connection(socket, *this);
  auto running = [this] { return Running(); };
  const bool needsAuth = !config_.proxyUser.empty();

  unsigned char first = 0;
  // SOCKS clients open with their version, 4 or 5, bytes no HTTP method begins with. Without the
  // proxy setting nothing is peeked at.
  if (config_.proxy && connection.PeekByte(first) && (first == 4 || first == 5)) {
    TunnelRecord tunnel;
    sockaddr_in destination = {};
    std::string bytes;
    bool ok = false;
    if (first == 4) {
      // Version, command, port, IPv4 address, then the user id.
      tunnel.kind = "SOCKS4";
      if (connection.ReadExactly(8, bytes) && ReadZeroTerminated(connection, tunnel.user)) {
        char ip[32];
        std::snprintf(ip, sizeof(ip), "%u.%u.%u.%u", (unsigned char)bytes[4],
                      (unsigned char)bytes[5], (unsigned char)bytes[6], (unsigned char)bytes[7]);
        tunnel.destination = std::string(ip) + ":" + PortText(bytes.substr(2, 2));
        // SOCKS4 has a user id but no password, so the name alone is compared.
        bool allowed = !needsAuth || tunnel.user == config_.proxyUser;
        ok = allowed && ParseLoopbackDestination(tunnel.destination, destination);
        // The length is given because the reply contains zero bytes, at which a plain string
        // literal would end. 0x5A grants the request and 0x5B refuses it.
        std::string reply("\0\x5A\0\0\0\0\0\0", 8);
        if (!ok) reply[1] = 0x5B;
        connection.Send(reply);
      }
    } else {
      tunnel.kind = "SOCKS5";
      std::string methods;
      // The greeting is the version, a count and that many method numbers.
      if (connection.ReadExactly(2, bytes) &&
          connection.ReadExactly(static_cast<unsigned char>(bytes[1]), methods)) {
        // Method 2 is user name and password, 0 is none; 0xFF tells the client that nothing it
        // offered will do.
        char wanted = needsAuth ? 2 : 0;
        bool offered = methods.find(wanted) != std::string::npos;
        connection.Send(std::string("\x05", 1) + (offered ? wanted : '\xFF'));
        bool authorised = offered && !needsAuth;
        if (offered && needsAuth) {
          std::string head, user, passLength, password;
          // Both texts come with a length byte before them. They are recorded even when they turn
          // out wrong, so a test can see what the client sent.
          if (connection.ReadExactly(2, head) &&
              connection.ReadExactly(static_cast<unsigned char>(head[1]), user) &&
              connection.ReadExactly(1, passLength) &&
              connection.ReadExactly(static_cast<unsigned char>(passLength[0]), password)) {
            tunnel.user = user;
            tunnel.password = password;
            authorised = user == config_.proxyUser && password == config_.proxyPassword;
            connection.Send(std::string("\x01", 1) + (authorised ? '\0' : '\x01'));
          }
        }
        std::string request;
        // Version, command, a reserved byte and the address type, which decides how the
        // destination is read.
        if (authorised && connection.ReadExactly(4, request)) {
          std::string host, port;
          if (request[3] == 1 && connection.ReadExactly(4, host) &&
              connection.ReadExactly(2, port)) {
            char ip[32];
            std::snprintf(ip, sizeof(ip), "%u.%u.%u.%u", (unsigned char)host[0],
                          (unsigned char)host[1], (unsigned char)host[2], (unsigned char)host[3]);
            tunnel.destination = std::string(ip) + ":" + PortText(port);
          } else if (request[3] == 3) {
            std::string length;
            if (connection.ReadExactly(1, length) &&
                connection.ReadExactly(static_cast<unsigned char>(length[0]), host) &&
                connection.ReadExactly(2, port))
              tunnel.destination = host + ":" + PortText(port);
          }
          ok = ParseLoopbackDestination(tunnel.destination, destination);
          std::string reply("\x05\0\0\x01\x7F\0\0\x01\0\0", 10);
          if (!ok) reply[1] = 0x02;
          connection.Send(reply);
        }
      }
    }
    // Recorded before relaying, so a test can see the tunnel while it is open; refused tunnels are
    // recorded as well.
    RecordTunnel(tunnel);
    if (ok) {
      SOCKET upstream = ConnectTo(destination);
      if (upstream != INVALID_SOCKET) {
        Relay(connection, upstream, running);
        ::closesocket(upstream);
      }
    }
  } else {
    for (;;) {
      RecordedRequest request;
      request.connection = id;
      std::string line;
      if (!connection.ReadLine(line)) break;
      // Empty lines ahead of a request line are skipped, as HTTP asks of servers.
      if (line.empty()) continue;
      size_t space1 = line.find(' ');
      size_t space2 = line.find(' ', space1 == std::string::npos ? 0 : space1 + 1);
      if (space1 == std::string::npos || space2 == std::string::npos) break;
      request.method = line.substr(0, space1);
      request.target = line.substr(space1 + 1, space2 - space1 - 1);
      request.version = line.substr(space2 + 1);
      request.path = request.target;
      if (request.target.compare(0, 7, "http://") == 0) {
        size_t slash = request.target.find('/', 7);
        request.path = slash == std::string::npos ? "/" : request.target.substr(slash);
      }
      if (!ReadHeaders(connection, request.headers) || !ReadBody(connection, request)) break;
      // Recorded before any answer, so requests turned away with 407 or 404 are in the list too.
      Record(request);

      const bool head = request.method == "HEAD";
      bool close = EqualsNoCase(request.Header("Connection"), "close");

      if (config_.proxy && needsAuth) {
        std::string expected = "Basic " + Base64(config_.proxyUser + ":" + config_.proxyPassword);
        // The connection stays open after a 407, so the client can repeat the request on it with
        // its credentials.
        if (request.Header("Proxy-Authorization") != expected) {
          connection.Send(
              "HTTP/1.1 407 Proxy Authentication Required\r\n"
              "Proxy-Authenticate: Basic realm=\"loopback\"\r\nContent-Length: 0\r\n\r\n");
          continue;
        }
      }
      if (config_.proxy && request.method == "CONNECT") {
        TunnelRecord tunnel{"CONNECT", request.target, "", ""};
        RecordTunnel(tunnel);
        sockaddr_in destination;
        SOCKET upstream = ParseLoopbackDestination(request.target, destination)
                              ? ConnectTo(destination)
                              : INVALID_SOCKET;
        if (upstream == INVALID_SOCKET) {
          connection.Send("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
          break;
        }
        connection.Send("HTTP/1.1 200 Connection established\r\n\r\n");
        // From here on the bytes belong to the tunnel, so the connection cannot go back to reading
        // requests and is closed afterwards.
        Relay(connection, upstream, running);
        ::closesocket(upstream);
        break;
      }
      if (config_.proxy && request.target != request.path) {
        // Forward in origin form on a connection of its own and hand the
        // answer back as it comes, then close.
        std::string authority = request.target.substr(7, request.target.find('/', 7) - 7);
        sockaddr_in destination;
        SOCKET upstream = ParseLoopbackDestination(authority, destination) ? ConnectTo(destination)
                                                                           : INVALID_SOCKET;
        if (upstream == INVALID_SOCKET) {
          connection.Send("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
          break;
        }
        std::string forward = request.method + " " + request.path + " HTTP/1.1\r\n";
        // Headers that concern this connection alone are not passed on. ReadBody has already
        // undone any chunking, so both framing headers are dropped and the length is written anew.
        for (const HttpHeader& header : request.headers) {
          if (EqualsNoCase(header.name, "Connection") ||
              EqualsNoCase(header.name, "Proxy-Connection") ||
              EqualsNoCase(header.name, "Proxy-Authorization") ||
              EqualsNoCase(header.name, "Transfer-Encoding") ||
              EqualsNoCase(header.name, "Content-Length"))
            continue;
          forward += header.name + ": " + header.value + "\r\n";
        }
        // A POST without a body still states a length of 0.
        if (!request.body.empty() || request.method == "POST")
          forward += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
        // Asking the upstream to close makes the end of its answer visible as the end of the
        // stream, so the loop below needs no knowledge of its framing.
        forward += "Connection: close\r\n\r\n" + request.body;
        ::send(upstream, forward.data(), static_cast<int>(forward.size()), 0);
        char data[16384];
        for (;;) {
          int got = ::recv(upstream, data, sizeof(data), 0);
          if (got <= 0 || !connection.Send(std::string(data, got))) break;
        }
        ::closesocket(upstream);
        break;
      }

      Route_ route;
      if (!FindRoute(request.path, route)) {
        // An unknown path gets a handler of its own, so the 404 is framed like any other answer.
        route.handler = [](const RecordedRequest&) { return Response::Text(404, "not found"); };
      }
      if (route.raw) {
        RawConnectionReply reply(connection);
        route.raw(request, reply);
        // A raw handler may have left the connection in any state, so it is not used again.
        break;
      }
      if (route.stream) {
        ChunkedStream stream(connection, head);
        route.stream(request, stream);
        // A handler that began nothing still gets the client a complete, empty 200 answer.
        if (!stream.begun()) stream.Begin(200, {});
        stream.End();
        if (!stream.ok()) break;
        if (close) break;
        continue;
      }

      Response response = route.handler(request);
      // The delay comes before the first byte, and a stop of the server ends it without an answer.
      if (response.delayMs && !connection.Sleep(response.delayMs)) break;
      std::string reason = response.reason.empty() ? ReasonFor(response.status) : response.reason;
      std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + reason + "\r\n";
      for (const HttpHeader& header : response.headers)
        text += header.name + ": " + header.value + "\r\n";
      bool chunked = response.framing == Response::Framing::kChunked;
      // A framing header the test put into the response itself is kept and not doubled, which lets
      // a test announce a length of its choice.
      if (chunked && !HasHeaderIn(response.headers, "Transfer-Encoding"))
        text += "Transfer-Encoding: chunked\r\n";
      if (response.framing == Response::Framing::kContentLength &&
          !HasHeaderIn(response.headers, "Content-Length"))
        text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
      // With this framing no length is announced, and the close marks the end of the body.
      if (response.framing == Response::Framing::kClose || response.closeAfter) {
        text += "Connection: close\r\n";
        close = true;
      }
      text += "\r\n";
      // Head and body in one write: a reply split over two small writes
      // waits for the peer's delayed acknowledgement on a kept-alive
      // connection.
      const bool whole = !head && !chunked;
      if (whole) text += response.body;
      bool ok = connection.Send(text);
      if (ok && !head && chunked) {
        std::vector<std::string> chunks = response.chunks;
        // Without a list of chunks the body goes out as a single one.
        if (chunks.empty() && !response.body.empty()) chunks.push_back(response.body);
        for (size_t i = 0; ok && i < chunks.size(); ++i) {
          // Pauses between chunks and not before the first, so three chunks have two delays.
          if (i > 0 && response.chunkDelayMs && !connection.Sleep(response.chunkDelayMs)) {
            ok = false;
            break;
          }
          char size[16];
          std::snprintf(size, sizeof(size), "%zx\r\n", chunks[i].size());
          ok = connection.Send(size + chunks[i] + "\r\n");
        }
        if (ok) ok = connection.Send("0\r\n\r\n");
      }
      if (!ok || close) break;
    }
  }

  ::shutdown(socket, SD_SEND);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken off the list before closing: the system may give the number to a new socket, and Stop
    // would then shut down the wrong one.
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), rawSocket), sockets_.end());
  }
  ::closesocket(socket);
  // Last of all, so a test that waits for no open connections finds the socket already closed.
  --open_;
}

// For zlib 15 is the largest window; adding 16 asks for a gzip header, and the negative value
// below leaves out header and checksum.
std::string GzipBytes(const std::string& bytes) { return Compress(bytes, 31); }
std::string ZlibBytes(const std::string& bytes) { return Compress(bytes, 15); }
std::string RawDeflateBytes(const std::string& bytes) { return Compress(bytes, -15); }

std::string Base64(const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap for inputs shorter than two bytes. "Man"
  // gives "TWFu".
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                 (unsigned char)bytes[i + 2];
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += digits[(v >> 6) & 63];
    out += digits[v & 63];
  }
  // One or two bytes remain at the end and are padded to four characters: "M" gives "TQ==" and
  // "Ma" gives "TWE=".
  if (i + 1 == bytes.size()) {
    unsigned v = (unsigned char)bytes[i] << 16;
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += digits[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// Accepts a body that begins with the delimiter and returns true only on reaching the closing one;
// a broken body returns false with the parts read so far left in the list.
bool ParseMultipart(const RecordedRequest& request, std::vector<MultipartPart>& parts) {
  parts.clear();
  std::string type = request.Header("Content-Type");
  size_t at = type.find("boundary=");
  if (type.find("multipart/") != 0 || at == std::string::npos) return false;
  std::string boundary = type.substr(at + 9);
  // Cuts off parameters that follow, then the quotes some clients put around the value.
  boundary = boundary.substr(0, boundary.find(';'));
  if (boundary.size() >= 2 && boundary.front() == '"')
    boundary = boundary.substr(1, boundary.size() - 2);
  const std::string delimiter = "--" + boundary;
  const std::string& body = request.body;
  size_t pos = body.find(delimiter);
  if (pos != 0) return false;
  for (;;) {
    pos += delimiter.size();
    // Two dashes behind the delimiter close the body; a line end there starts another part.
    if (body.compare(pos, 2, "--") == 0) return true;
    if (body.compare(pos, 2, "\r\n") != 0) return false;
    pos += 2;
    size_t headerEnd = body.find("\r\n\r\n", pos);
    if (headerEnd == std::string::npos) return false;
    MultipartPart part;
    // The added line end lets the last header be cut out like the others.
    std::string headerText = body.substr(pos, headerEnd - pos) + "\r\n";
    for (size_t line = 0; line < headerText.size();) {
      size_t end = headerText.find("\r\n", line);
      std::string text = headerText.substr(line, end - line);
      size_t colon = text.find(':');
      if (colon != std::string::npos)
        part.headers.push_back({text.substr(0, colon), Trim(text.substr(colon + 1))});
      line = end + 2;
    }
    std::string disposition = FindHeader(part.headers, "Content-Disposition");
    auto quoted = [&](const std::string& key, std::string& out) {
      size_t k = disposition.find(key + "=\"");
      if (k == std::string::npos) return false;
      // Steps over the key, the equals sign and the opening quote.
      k += key.size() + 2;
      out = disposition.substr(k, disposition.find('"', k) - k);
      return true;
    };
    // Looks for "; name" first, because a bare "name" would also match inside "filename" when that
    // comes earlier. The bare form is the fallback for a header without the space.
    quoted("; name", part.name) || quoted("name", part.name);
    // Kept as a flag, since an upload with an empty file name differs from a field that has none.
    part.hasFilename = quoted("filename", part.filename);
    part.contentType = FindHeader(part.headers, "Content-Type");
    size_t dataStart = headerEnd + 4;
    // The CRLF before a delimiter belongs to the delimiter, so it is searched for together with it
    // and stays out of the data. Line ends within the data are kept.
    size_t next = body.find("\r\n" + delimiter, dataStart);
    if (next == std::string::npos) return false;
    part.data = body.substr(dataStart, next - dataStart);
    parts.push_back(part);
    // Moves past that CRLF, so the next round starts on the delimiter, as the first did.
    pos = next + 2;
  }
}

}  // namespace testing_support
