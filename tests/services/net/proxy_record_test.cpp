// The process-wide proxy record: the UI thread replaces it while transfers on
// other threads read it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "services/net/proxy.h"

namespace {

// User and password are built from the host, so a copy mixing two records matches neither. The
// strings are long enough to live on the heap, where a read during replacement would touch freed
// memory.
ProxySettings Record(const wchar_t* host, int32_t port) {
  ProxySettings settings;
  settings.mode = kProxyManual;
  settings.host = host;
  settings.port = port;
  settings.user = std::wstring(host) + L"-user-with-a-long-name";
  settings.password = std::wstring(host) + L"-secret-long-enough-for-the-heap";
  return settings;
}

TEST(ProxyRecordTest, ReadersTakeWholeCopiesWhileItIsReplaced) {
  // The record outlives this test, so it is put back at the end.
  const ProxySettings saved = GetProxySettings();
  const ProxySettings first = Record(L"first.proxy.example.org", 3128);
  const ProxySettings second = Record(L"second-proxy.internal.example.net", 8080);
  SetProxySettings(first);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!done) {
        const ProxySettings copy = GetProxySettings();
        const bool isFirst = copy.host == first.host && copy.port == first.port &&
                             copy.user == first.user && copy.password == first.password;
        const bool isSecond = copy.host == second.host && copy.port == second.port &&
                              copy.user == second.user && copy.password == second.password;
        // Readers only count here, and the main thread judges the total after joining them.
        if (!isFirst && !isSecond) ++torn;
      }
    });
  }
  // Even rounds write second and odd ones first. As first is already set, each write changes the
  // record.
  for (int i = 0; i < 20000; ++i) SetProxySettings(i % 2 ? first : second);
  // Must come before the joins, since the readers loop until they see it.
  done = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(0, torn.load());
  SetProxySettings(saved);
}

}  // namespace
