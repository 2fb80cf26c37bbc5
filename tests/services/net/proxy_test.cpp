/*
 * Checks how the client picks a proxy and what it sends to it, with loopback servers as both
 * origin and proxy. A test stores a proxy record with SetProxySettings, fetches the origin's page
 * through Get, and then reads the requests or tunnels the servers recorded to see which way the
 * transfer went. The last two tests write the system's proxy configuration to the registry instead
 * and let the client find the proxy there. The record is process-wide, so the fixture resets it
 * after each of its tests.
 */
#include "services/net/proxy.h"

#include <gtest/gtest.h>

#include "services/net/curl_handle.h"
#include "tests/support/loopback_server.h"

namespace net {
namespace {

using testing_support::LoopbackServer;
using testing_support::RecordedRequest;
using testing_support::Response;
using testing_support::ServerConfig;

// libcurl's proxy type numbers, as the settings store them.
enum { kHttpProxy = 0, kSocks4 = 4, kSocks5 = 5 };

TEST(ProxySelectionTest, PicksTheOneProxyForTheScheme) {
  struct Case {
    const wchar_t* list;
    bool https;
    const char* proxy;
  } cases[] = {
      {L"proxy.test:8080", false, "proxy.test:8080"},
      {L"http=h.test:1;https=s.test:2", false, "h.test:1"},
      {L"http=h.test:1;https=s.test:2", true, "s.test:2"},
      {L"HTTPS=s.test:2 ftp=f.test:3", true, "s.test:2"},
      {L"ftp=f.test:3;first.test:4;second.test:5", true, "first.test:4"},
      {L"ftp=f.test:3;socks=k.test:1080", false, "socks4://k.test:1080"},
      {L"ftp=f.test:3", false, ""},
      {L"", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectProxyForUrl(c.list, c.https), c.proxy) << c.list;
}

class ProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(origin_.Start());
    origin_.Route("/page", Response::Text(200, "origin page"));
  }
  void TearDown() override { SetProxySettings(ProxySettings()); }

  // Replaces the whole record, so leaving out user and password also removes those set by an
  // earlier call.
  void UseProxy(const LoopbackServer& proxy, int scheme, const std::wstring& user = L"",
                const std::wstring& password = L"") {
    ProxySettings settings;
    settings.mode = 2;
    settings.host = L"127.0.0.1";
    settings.port = proxy.port();
    settings.scheme = scheme;
    settings.user = user;
    settings.password = password;
    SetProxySettings(settings);
  }
  // The status of a GET of the origin's page; 0 when the transfer failed.
  uint32_t Get(bool usePool = false) {
    CurlHandle handle;
    HttpRequestParams params(origin_.WideUrl("/page"), L"", 10000, nullptr, 0, nullptr);
    params.usePool = usePool;
    // Returns before body_ is touched, so after a failure it still holds the page of the previous
    // call. Check the status first.
    if (!handle.Perform(params)) return 0;
    ByteArray body;
    handle.GetResponseBody(body);
    body_.assign(body.begin(), body.end());
    return handle.GetResponseCode();
  }
  LoopbackServer origin_;
  std::string body_;
};

TEST_F(ProxyTest, GoesThroughAnHttpProxyWithoutCredentialHeaders) {
  ServerConfig config;
  config.proxy = true;
  LoopbackServer proxy(config);
  ASSERT_TRUE(proxy.Start());
  UseProxy(proxy, kHttpProxy);
  EXPECT_EQ(Get(), 200u);
  EXPECT_EQ(body_, "origin page");
  ASSERT_EQ(proxy.RequestCount(), 1u);
  // The full URL as target proves that the request came by way of the proxy.
  EXPECT_EQ(proxy.LastRequest().target, origin_.Url("/page"));
  EXPECT_FALSE(proxy.LastRequest().HasHeader("Proxy-Authorization"));

  // Credentials of an earlier request do not stay on a reused handle.
  UseProxy(proxy, kHttpProxy, L"user", L"pw");
  EXPECT_EQ(Get(true), 200u);
  EXPECT_TRUE(proxy.LastRequest().HasHeader("Proxy-Authorization"));
  UseProxy(proxy, kHttpProxy);
  // Both pooled calls go to the same host, so this one can be given the handle that carried the
  // credentials before.
  EXPECT_EQ(Get(true), 200u);
  EXPECT_FALSE(proxy.LastRequest().HasHeader("Proxy-Authorization"));
}

TEST_F(ProxyTest, SendsTheCredentialsTheSettingsHold) {
  struct Case {
    const char* user;
    const char* password;
    int scheme;
  } cases[] = {
      {"alice", "s3cret", kHttpProxy},
      {"alice", "", kHttpProxy},  // a user name alone
      {"alice", "", kSocks4},
      {"alice", "s3cret", kSocks5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + ":" + c.password + " type " + std::to_string(c.scheme));
    ServerConfig config;
    config.proxy = true;
    config.proxyUser = c.user;
    config.proxyPassword = c.password;
    // A new proxy for each row, so the recorded tunnels belong to this row alone.
    LoopbackServer proxy(config);
    ASSERT_TRUE(proxy.Start());
    // Widens character by character, which is enough for the ASCII names in the table.
    std::wstring user(c.user, c.user + strlen(c.user));
    std::wstring password(c.password, c.password + strlen(c.password));
    UseProxy(proxy, c.scheme, L"bob", password);
    // An HTTP proxy answers a refusal with a status such as 407, while a refused SOCKS handshake
    // fails the transfer and gives 0. Comparing with 200 covers both.
    EXPECT_NE(Get(), 200u);  // the wrong user is refused
    UseProxy(proxy, c.scheme, user, password);
    EXPECT_EQ(Get(), 200u);
    EXPECT_EQ(body_, "origin page");
    if (c.scheme != kHttpProxy) {
      // Stops here if there is no tunnel, as back() on an empty list is undefined.
      ASSERT_FALSE(proxy.Tunnels().empty());
      EXPECT_EQ(proxy.Tunnels().back().kind, c.scheme == kSocks4 ? "SOCKS4" : "SOCKS5");
      EXPECT_EQ(proxy.Tunnels().back().destination, origin_.HostPort());
    }
  }
}

TEST_F(ProxyTest, AManualProxyWithoutHostMeansNone) {
  ProxySettings settings;
  settings.mode = 2;
  // A port that would fail if it were used, so success shows that the record was ignored as a
  // whole.
  settings.port = 1;
  SetProxySettings(settings);
  EXPECT_EQ(Get(), 200u);
  // A bare path is what a client sends straight to an origin.
  EXPECT_EQ(origin_.LastRequest().target, "/page");
}

// The user's system proxy configuration, as the settings dialog of the
// system writes it, in the test prefix's registry; put back afterwards.
class SystemProxyConfig {
 public:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
  static constexpr const wchar_t* kValue = L"DefaultConnectionSettings";

  SystemProxyConfig() {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                      nullptr);
    DWORD size = 0;
    // The first query passes no buffer and only learns the size; the second reads the data. had_
    // becomes true only if both succeed.
    if (::RegQueryValueExW(key_, kValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
      saved_.resize(size);
      had_ =
          ::RegQueryValueExW(key_, kValue, nullptr, nullptr, saved_.data(), &size) == ERROR_SUCCESS;
    }
  }
  ~SystemProxyConfig() {
    // If there was no value before, the one written by the test is deleted rather than replaced by
    // an empty one.
    if (had_)
      ::RegSetValueExW(key_, kValue, 0, REG_BINARY, saved_.data(),
                       static_cast<DWORD>(saved_.size()));
    else
      ::RegDeleteValueW(key_, kValue);
    ::RegCloseKey(key_);
  }
  // flags: 2 a static proxy, 4 a configuration script.
  bool Write(DWORD flags, const std::string& proxy, const std::string& script) {
    std::vector<BYTE> blob;
    // Writes the low byte first, so 0x46 becomes 46 00 00 00.
    auto dword = [&](DWORD v) {
      for (int i = 0; i < 4; ++i) blob.push_back(static_cast<BYTE>(v >> (8 * i)));
    };
    // Strings are stored as a byte count followed by the bytes, with no terminator.
    auto text = [&](const std::string& s) {
      dword(static_cast<DWORD>(s.size()));
      blob.insert(blob.end(), s.begin(), s.end());
    };
    dword(0x46);
    dword(1);
    // The lowest bit is set in every case, so Write(2, ...) stores 3 and Write(4, ...) stores 5.
    dword(flags | 1);
    text(proxy);
    // Even an empty string writes its zero length, which keeps the script in third place.
    text("");
    text(script);
    for (int i = 0; i < 8; ++i) dword(0);
    return ::RegSetValueExW(key_, kValue, 0, REG_BINARY, blob.data(),
                            static_cast<DWORD>(blob.size())) == ERROR_SUCCESS;
  }

 private:
  HKEY key_ = nullptr;
  std::vector<BYTE> saved_;
  bool had_ = false;
};

TEST_F(ProxyTest, UsesTheSystemsProxyForTheUrlsScheme) {
  ServerConfig config;
  config.proxy = true;
  LoopbackServer proxy(config);
  ASSERT_TRUE(proxy.Start());
  // The destructor restores the user's value even when a failing ASSERT leaves the test early.
  SystemProxyConfig system;
  // A per-scheme list: only the plain-HTTP entry applies here.
  ASSERT_TRUE(system.Write(2, "https=127.0.0.1:1;http=" + proxy.HostPort(), ""));
  ProxySettings settings;
  // Mode 0 takes the proxy from the system configuration, unlike the 2 used for a manual one.
  settings.mode = 0;
  SetProxySettings(settings);
  EXPECT_EQ(Get(), 200u);
  EXPECT_EQ(proxy.RequestCount(), 1u);
  EXPECT_EQ(proxy.LastRequest().target, origin_.Url("/page"));
}

TEST_F(ProxyTest, RunsTheSystemsConfigurationScript) {
  ServerConfig config;
  config.proxy = true;
  LoopbackServer proxy(config);
  ASSERT_TRUE(proxy.Start());
  // A server of its own, so that fetching the script does not add to the proxy's request count.
  LoopbackServer scripts;
  ASSERT_TRUE(scripts.Start());
  scripts.Route(
      "/proxy.pac",
      Response::Text(
          200, "function FindProxyForURL(url, host) { return \"PROXY " + proxy.HostPort() + "\"; }",
          "application/x-ns-proxy-autoconfig"));
  SystemProxyConfig system;
  // The static proxy is left empty, so the client can learn the proxy's address only by fetching
  // and running the script.
  ASSERT_TRUE(system.Write(4, "", scripts.Url("/proxy.pac")));
  ProxySettings settings;
  settings.mode = 0;
  SetProxySettings(settings);
  EXPECT_EQ(Get(), 200u);
  EXPECT_EQ(body_, "origin page");
  EXPECT_EQ(scripts.RequestCount(), 1u);
  EXPECT_EQ(proxy.RequestCount(), 1u);
}

}  // namespace
}  // namespace net
