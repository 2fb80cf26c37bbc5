// HTTPS against the native peer of the test run: with the CA-file setting the
// client checks the chain and the host name itself, so these tests prove what
// a system store on Windows would also refuse.
#include <gtest/gtest.h>

#include "services/net/curl_handle.h"
#include "services/net/http_helpers.h"
#include "services/net/proxy.h"
#include "services/net/tls_settings.h"
#include "tests/support/loopback_server.h"
#include "tests/support/tls_peer.h"

namespace net {
namespace {

using testing_support::LoopbackServer;
using testing_support::ServerConfig;
using testing_support::TlsPeer;

class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    if (!testing_support::FindTlsPeer(peer_, reason)) GTEST_SKIP() << reason;
    SetProxySettings(ProxySettings());
    SetCertificateAuthorityFile(peer_.caFile);
  }
  void TearDown() override {
    SetCertificateAuthorityFile(L"");
    SetProxySettings(ProxySettings());
  }

  // The body of a GET, or "" with false when the transfer failed.
  bool Get(const std::wstring& url, bool usePool, std::string& body) {
    body.clear();
    CurlHandle handle;
    HttpRequestParams params(url, L"", 10000, nullptr, 0, nullptr);
    params.usePool = usePool;
    if (!handle.Perform(params) || handle.GetResponseCode() != 200) return false;
    ByteArray bytes;
    handle.GetResponseBody(bytes);
    body.assign(bytes.begin(), bytes.end());
    return true;
  }

  TlsPeer peer_;
};

TEST_F(TlsTest, OnlyAChainToTheTrustedRootForTheRightHostIsAccepted) {
  struct Case {
    const char* what;
    unsigned short TlsPeer::*server;
    std::wstring TlsPeer::*trusted;
    bool accepted;
  } cases[] = {
      {"localhost, signed by the trusted CA", &TlsPeer::good, &TlsPeer::caFile, true},
      {"localhost, signed by an untrusted root", &TlsPeer::untrusted, &TlsPeer::caFile, false},
      // The same server once its own root is the trusted one: the refusal
      // above was about trust, not about reaching it.
      {"localhost, its root trusted instead", &TlsPeer::untrusted, &TlsPeer::otherCaFile, true},
      {"the trusted CA's server, that CA no longer trusted", &TlsPeer::good, &TlsPeer::otherCaFile,
       false},
      {"example.invalid asked for as localhost", &TlsPeer::wrongHost, &TlsPeer::caFile, false},
  };
  for (const Case& c : cases) {
    SetCertificateAuthorityFile(peer_.*c.trusted);
    for (bool pooled : {false, true}) {
      std::string body;
      EXPECT_EQ(Get(TlsPeer::Url(peer_.*c.server, L"/check"), pooled, body), c.accepted)
          << c.what << (pooled ? " (pooled)" : "");
      if (c.accepted) {
        EXPECT_EQ(body, "tls ok GET /check 0") << c.what;
      }
    }
  }
}

TEST_F(TlsTest, HelpersKeepThePortAndSendTheBodyOverTls) {
  std::wstring text;
  EXPECT_TRUE(HttpGetTextByUrl(L"", TlsPeer::Url(peer_.good, L"/page?q=1"), text));
  EXPECT_EQ(text, L"tls ok GET /page?q=1 0");

  std::wstring host = L"https://localhost:" + std::to_wstring(peer_.good);
  EXPECT_TRUE(HttpPostText(L"/post", host, L"Content-Type: text/plain", L"12345", text, CP_UTF8));
  EXPECT_EQ(text, L"tls ok POST /post 5");

  std::wstring wrong = L"https://localhost:" + std::to_wstring(peer_.wrongHost);
  EXPECT_FALSE(HttpPostText(L"/post", wrong, L"", L"12345", text, CP_UTF8));
  EXPECT_TRUE(text.empty());
}

// Through a CONNECT tunnel the TLS session is still the client's own with the
// origin, and so is the check of its certificate.
TEST_F(TlsTest, TunnelThroughAProxyKeepsVerification) {
  ServerConfig config;
  config.proxy = true;
  LoopbackServer proxy(config);
  ASSERT_TRUE(proxy.Start());
  ProxySettings settings;
  settings.mode = 2;
  settings.host = L"127.0.0.1";
  settings.port = proxy.port();
  settings.scheme = 0;  // HTTP proxy
  SetProxySettings(settings);

  std::string body;
  EXPECT_TRUE(Get(TlsPeer::Url(peer_.good, L"/tunnel"), false, body));
  EXPECT_EQ(body, "tls ok GET /tunnel 0");
  EXPECT_FALSE(Get(TlsPeer::Url(peer_.wrongHost, L"/tunnel"), false, body));
  EXPECT_FALSE(Get(TlsPeer::Url(peer_.untrusted, L"/tunnel"), false, body));

  auto tunnels = proxy.Tunnels();
  ASSERT_EQ(tunnels.size(), 3u);
  EXPECT_EQ(tunnels[0].kind, "CONNECT");
  EXPECT_EQ(tunnels[0].destination, "localhost:" + std::to_string(peer_.good));
  EXPECT_EQ(tunnels[1].destination, "localhost:" + std::to_string(peer_.wrongHost));
}

// With an HTTPS proxy the session to the proxy itself is checked against the
// same roots and the proxy's own host name.
TEST_F(TlsTest, HttpsProxyIsVerifiedToo) {
  struct Case {
    const char* what;
    unsigned short TlsPeer::*proxy;
    bool accepted;
  } cases[] = {
      {"proxy for localhost, signed by the trusted CA", &TlsPeer::good, true},
      {"proxy signed by an untrusted root", &TlsPeer::untrusted, false},
      {"proxy certificate for example.invalid", &TlsPeer::wrongHost, false},
  };
  for (const Case& c : cases) {
    ProxySettings settings;
    settings.mode = 2;
    settings.host = L"localhost";
    settings.port = peer_.*c.proxy;
    settings.scheme = 2;  // libcurl's HTTPS proxy
    SetProxySettings(settings);
    // The peer answers an absolute-form request itself; the origin named in
    // the URL is never contacted.
    std::string body;
    EXPECT_EQ(Get(L"http://localhost:9/via-proxy", false, body), c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(body, "tls ok GET http://localhost:9/via-proxy 0");
    }
  }
}

}  // namespace
}  // namespace net
