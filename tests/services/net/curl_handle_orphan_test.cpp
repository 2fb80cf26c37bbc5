// A transfer thread that does not end when its handle goes: the destructor
// gives it up after a bounded wait instead of hanging its caller (the exit
// of the program among them).
#include <windows.h>

#include <gtest/gtest.h>

#include <new>

#include "services/net/curl_handle.h"
#include "tests/support/loopback_server.h"

namespace net {
namespace {

// Holds the transfer thread inside a callback until the process ends.
class StuckDelegate : public HttpDelegate {
 public:
  StuckDelegate() : entered_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  void OnComplete(CurlHandle*) override {}
  void OnDownloadProgress(CurlHandle*, int64_t, int64_t) override {
    ::SetEvent(entered_);
    ::WaitForSingleObject(never_, INFINITE);
  }
  bool WaitEntered(DWORD ms) { return ::WaitForSingleObject(entered_, ms) == WAIT_OBJECT_0; }

 private:
  HANDLE entered_;
  HANDLE never_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

TEST(CurlHandleOrphanTest, DestructorWaitsForAStuckTransferOnlySoLong) {
  testing_support::LoopbackServer server;
  ASSERT_TRUE(server.Start());
  server.RouteStream(
      "/stream", [](const testing_support::RecordedRequest&, testing_support::ResponseStream& out) {
        out.Begin(200, {});
        for (int i = 0; i < 100 && out.Write("more\n"); ++i) ::Sleep(20);
      });
  CurlHandle::SetCloseWaitForTesting(300);
  // The stuck thread still points into the handle and its delegate, so both
  // outlive the test; only the destructor's return is under test.
  static StuckDelegate* delegate = new StuckDelegate;
  alignas(CurlHandle) static unsigned char storage[sizeof(CurlHandle)];
  CurlHandle* handle = new (storage) CurlHandle;
  HttpRequestParams params;
  params.url = server.WideUrl("/stream");
  params.delegate = delegate;
  params.timeout = 0;
  params.usePool = false;
  ASSERT_TRUE(handle->Perform(params));
  ASSERT_TRUE(delegate->WaitEntered(10000));

  const DWORD before = ::GetTickCount();
  handle->~CurlHandle();
  EXPECT_LT(::GetTickCount() - before, 5000u);
  CurlHandle::SetCloseWaitForTesting(0);
}

}  // namespace
}  // namespace net
