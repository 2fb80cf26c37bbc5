// The test server itself, driven by plain libcurl so that a fault in it is
// not mistaken for one in the program's HTTP client.
#include "tests/support/loopback_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

namespace testing_support {
namespace {

// Serves for both body and headers. libcurl may call it several times per transfer, hence the
// append, and it aborts the transfer if the returned count differs from the bytes offered.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

struct Reply {
  CURLcode result = CURLE_OK;
  long status = 0;
  std::string headers;
  std::string body;
};

// Makes one blocking request on a new handle, so no connection is reused between calls; the
// connection count checked below relies on that. An empty post means a GET, or a HEAD when head is
// set.
Reply Fetch(const std::string& url, const std::string& post = std::string(), bool head = false,
            const std::string& proxy = std::string()) {
  Reply reply;
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, Collect);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &reply.headers);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
  // The star turns off proxies for all hosts, including one named in the environment. The empty
  // string does the opposite and overrides an exemption list from the environment, which might
  // otherwise send loopback addresses past the proxy under test.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, proxy.empty() ? "*" : "");
  if (!proxy.empty()) curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
  if (!post.empty()) {
    // libcurl keeps only the pointer, so post must live until the transfer ends. Setting it also
    // makes the request a POST.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, post.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(post.size()));
  }
  if (head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  reply.result = curl_easy_perform(easy);
  // The status stays 0 when no response arrived, so a failed transfer cannot pass for an HTTP
  // answer.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(easy);
  return reply;
}

TEST(LoopbackServerTest, AnswersRoutesAndRecordsRequests) {
  LoopbackServer server;
  ASSERT_TRUE(server.Start());
  ASSERT_NE(server.port(), 0);
  server.Route("/hello",
               Response::Text(201, "hi there").With("Set-Cookie", "a=1").With("Set-Cookie", "b=2"));
  Response chunked = Response::Text(200, "");
  chunked.framing = Response::Framing::kChunked;
  chunked.chunks = {"one ", "two ", "three"};
  // The pause spreads the pieces over time, so the client has to go on reading until the end of
  // the chunked body.
  chunked.chunkDelayMs = 20;
  server.Route("/chunks", chunked);

  // The route was registered without a query, so matching ignores it, while the recorded path
  // checked below keeps it.
  Reply hello = Fetch(server.Url("/hello?x=1"));
  EXPECT_EQ(hello.result, CURLE_OK);
  EXPECT_EQ(hello.status, 201);
  EXPECT_EQ(hello.body, "hi there");
  // Repeated headers must stay separate lines in the order they were added.
  EXPECT_NE(hello.headers.find("Set-Cookie: a=1\r\nSet-Cookie: b=2\r\n"), std::string::npos);

  EXPECT_EQ(Fetch(server.Url("/chunks")).body, "one two three");
  Reply head = Fetch(server.Url("/hello"), "", true);
  EXPECT_EQ(head.body, "");
  // A HEAD answer announces the 8 bytes of "hi there" without sending them.
  EXPECT_NE(head.headers.find("Content-Length: 8"), std::string::npos);
  EXPECT_EQ(Fetch(server.Url("/nowhere")).status, 404);
  EXPECT_EQ(Fetch(server.Url("/hello"), "a=b&c").status, 201);

  std::vector<RecordedRequest> requests = server.Requests();
  // The request for the unknown path is recorded too, which puts the HEAD at index 2 and the POST
  // at index 4.
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/hello?x=1");
  // libcurl sends this header as "Host", so the lookup ignores letter case.
  EXPECT_EQ(requests[0].Header("host"), server.HostPort());
  EXPECT_EQ(requests[2].method, "HEAD");
  EXPECT_EQ(requests[4].method, "POST");
  EXPECT_EQ(requests[4].body, "a=b&c");
  EXPECT_EQ(server.AcceptedConnections(), 5);
}

// Needs no running server, as the parser works on a request put together by hand.
TEST(LoopbackServerTest, SplitsMultipartBodies) {
  RecordedRequest request;
  request.headers.push_back({"Content-Type", "multipart/form-data; boundary=XyZ"});
  request.body =
      "--XyZ\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\nhello\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.bin\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n\x01\x02\r\n\r\n--XyZ--\r\n";
  std::vector<MultipartPart> parts;
  ASSERT_TRUE(ParseMultipart(request, parts));
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].name, "text");
  EXPECT_FALSE(parts[0].hasFilename);
  EXPECT_EQ(parts[0].data, "hello");
  EXPECT_EQ(parts[1].name, "file");
  EXPECT_EQ(parts[1].filename, "a.bin");
  EXPECT_EQ(parts[1].contentType, "application/octet-stream");
  // The CRLF just before a boundary belongs to the boundary. This body has two in a row there, so
  // the first one is data and must survive.
  EXPECT_EQ(parts[1].data, "\x01\x02\r\n");
}

TEST(LoopbackServerTest, ForwardsAsProxyOnlyWithCredentials) {
  LoopbackServer origin;
  ASSERT_TRUE(origin.Start());
  origin.Route("/page", Response::Text(200, "origin page"));
  ServerConfig config;
  config.proxy = true;
  config.proxyUser = "user";
  config.proxyPassword = "secret";
  LoopbackServer proxy(config);
  ASSERT_TRUE(proxy.Start());

  // The refused request must not reach the origin; the origin's count of 1 below covers both this
  // fetch and the next.
  EXPECT_EQ(Fetch(origin.Url("/page"), "", false, proxy.Url()).status, 407);
  std::string withCredentials = "http://user:secret@" + proxy.HostPort();
  Reply reply = Fetch(origin.Url("/page"), "", false, withCredentials);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "origin page");
  // A client talking to an HTTP proxy sends the full URL as the request target, not just the path.
  EXPECT_EQ(proxy.LastRequest().target, origin.Url("/page"));
  EXPECT_EQ(origin.RequestCount(), 1u);
  // The credentials are meant for the proxy, which must drop them before forwarding.
  EXPECT_FALSE(origin.LastRequest().HasHeader("Proxy-Authorization"));

  // The same port also speaks SOCKS5. Such a connection is recorded as a tunnel with its
  // destination.
  Reply socks = Fetch(origin.Url("/page"), "", false, "socks5://user:secret@" + proxy.HostPort());
  EXPECT_EQ(socks.body, "origin page");
  ASSERT_EQ(proxy.Tunnels().size(), 1u);
  EXPECT_EQ(proxy.Tunnels()[0].kind, "SOCKS5");
  EXPECT_EQ(proxy.Tunnels()[0].destination, origin.HostPort());
}

}  // namespace
}  // namespace testing_support
