// The OCR tasks against the OCR service on the loopback server: the
// recognised text goes to the main window's translation or the clipboard,
// and a failure is reported to the application window.
#include "app/tasks/ocr_tasks.h"

#include <gtest/gtest.h>

#include "app/capture/clipboard.h"
#include "foundation/system/gdiplus.h"
#include "foundation/window_messages.h"
#include "services/providers/ocr_space_provider.h"
#include "services/providers/provider_endpoints.h"
#include "tests/app/tasks/task_fixture.h"

namespace {

using task_testing::RunTask;
using task_testing::TaskTest;
using testing_support::Response;
using namespace windows::tasks;

// Stands in for the real network check, so the tests do not depend on the machine's connection.
bool Online() { return true; }

// The report window lets posted messages go by; this counts the failures
// that reach it while the task runs.
WNDPROC reportProc = nullptr;
// Changed only on the test thread: by CountFailures while messages are dispatched, and by SetUp
// and TakeFailure.
int failures = 0;

LRESULT CALLBACK CountFailures(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_OCR_FAILED) ++failures;
  // Everything is passed on, counted or not, so the window goes on recording task reports.
  return ::CallWindowProcW(reportProc, hwnd, msg, wparam, lparam);
}

class OcrTaskTest : public TaskTest {
 protected:
  void SetUp() override {
    // Must come first: the base starts the server whose address is used below.
    TaskTest::SetUp();
    ASSERT_TRUE(GetGdiplusSession().ok());
    // Kept before the change so that TearDown can put the process-wide endpoints back.
    saved_ = common::GetProviderEndpoints();
    common::ProviderEndpoints endpoints = saved_;
    endpoints.ocrApiUrl = server_.WideUrl("/parse/image");
    common::SetProviderEndpoints(endpoints);
    common::SetProviderNetworkCheck(&Online);
    common::SetOcrProvider(&provider_);
    failures = 0;
    reportProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        window_.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountFailures)));
  }
  void TearDown() override {
    ::SetWindowLongPtrW(window_.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(reportProc));
    // The registered provider is a member of this fixture, so the pointer has to be withdrawn
    // before the fixture is destroyed.
    common::SetOcrProvider(nullptr);
    common::SetProviderNetworkCheck(nullptr);
    common::SetProviderEndpoints(saved_);
    TaskTest::TearDown();
  }

  void Reply(const std::string& body, int status = 200) {
    // Body and status are captured by value because the handler runs on the server's thread after
    // Reply has returned.
    server_.Route("/parse/image", [this, body, status](const testing_support::RecordedRequest& r) {
      upload_ = r.body;
      return Response::Text(status, body, "application/json");
    });
  }
  static HBITMAP SmallBitmap() {
    HDC screen = ::GetDC(nullptr);
    // Made from the screen's DC to get a colour bitmap; a fresh memory DC would give a monochrome
    // one. Nothing is drawn, as the replies do not depend on the picture.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 24, 12);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
  }
  // True when one failure came in since the last look.
  static bool TakeFailure() {
    // The failure is posted, so it may still be in the queue when RunTask returns. The queue is
    // emptied before the count is read; two failures give false just as none does.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    const bool one = failures == 1;
    failures = 0;
    return one;
  }

  common::OcrSpaceProvider provider_;
  common::ProviderEndpoints saved_;
  // Written by the server's thread while the task waits for the reply.
  std::string upload_;
};

TEST_F(OcrTaskTest, RecognisedTextIsTranslatedInTheMainWindowFromTheOcrLanguage) {
  Reply(R"({"ParsedResults":[{"ParsedText":" dog \r\n","ErrorMessage":""}]})");
  // Text from an earlier task must be replaced by the recognised one, which the third report
  // checks.
  record_.text = L"left over from the task before";
  RunTask(std::make_unique<TaskOcr>(window_.hwnd(), SmallBitmap(), 46), record_);

  EXPECT_EQ(window_.States(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  for (UINT message : window_.Messages()) EXPECT_EQ(message, WM_TASK_MAIN_SINGLE);
  ASSERT_EQ(window_.reports.size(), 5u);
  EXPECT_EQ(window_.reports[2].record.text, L"dog");
  EXPECT_EQ(window_.reports[2].record.source, 46);
  // 46 is "ru" in the fixture's CODES and the target is language_to, 23 or "de". The recognised "
  // dog \r\n" reaches the translator trimmed.
  EXPECT_EQ(window_.reports[3].record.translation, L"t1(ru>de:dog)");
  EXPECT_FALSE(TakeFailure());
  // The upload named the language.
  EXPECT_NE(upload_.find("rus"), std::string::npos);
}

TEST_F(OcrTaskTest, FailuresAreReportedAndNothingIsShownOrCopied) {
  // Two ways to fail: a good status whose body carries an error message, which is passed on, and a
  // status of 500, where the text in the body must not be used.
  const struct {
    const char* body;
    int status;
    const wchar_t* message;
  } cases[] = {
      {R"({"ParsedResults":[{"ParsedText":"","ErrorMessage":"Page unreadable"}]})", 200,
       L"Page unreadable"},
      {R"({"ParsedResults":[{"ParsedText":"lost"}]})", 500, L"No data returned."},
  };
  for (const auto& c : cases) {
    Reply(c.body, c.status);
    window_.reports.clear();
    RunTask(std::make_unique<TaskOcr>(window_.hwnd(), SmallBitmap(), 17), record_);
    EXPECT_TRUE(window_.reports.empty()) << c.body;
    EXPECT_TRUE(TakeFailure()) << c.body;
    EXPECT_EQ(provider_.resultText(), c.message);

    // A marker that must survive the failed copy task.
    ASSERT_TRUE(SetClipboardText(L"mine"));
    RunTask(std::make_unique<TaskOcrCopyImageTextToClipboard>(window_.hwnd(), SmallBitmap(), 17),
            record_);
    EXPECT_TRUE(TakeFailure()) << c.body;
    std::wstring clipboard;
    ASSERT_TRUE(GetClipboardText(clipboard, 0));
    EXPECT_EQ(clipboard, L"mine");
  }
}

TEST_F(OcrTaskTest, CopyTaskPutsTheTrimmedTextOnTheClipboard) {
  Reply(R"({"ParsedResults":[{"ParsedText":"  Hello\r\nworld \r\n","ErrorMessage":""}]})");
  // Known content beforehand, so that the final check cannot pass on text left from an earlier
  // run.
  ASSERT_TRUE(SetClipboardText(L"before"));
  RunTask(std::make_unique<TaskOcrCopyImageTextToClipboard>(window_.hwnd(), SmallBitmap(), 17),
          record_);
  std::wstring clipboard;
  ASSERT_TRUE(GetClipboardText(clipboard, 0));
  // Only the ends are trimmed; the line break between the two words stays.
  EXPECT_EQ(clipboard, L"Hello\r\nworld");
  EXPECT_TRUE(window_.reports.empty());
  EXPECT_FALSE(TakeFailure());
}

TEST_F(OcrTaskTest, WithoutAProviderTheFailureIsStillReported) {
  common::SetOcrProvider(nullptr);
  RunTask(std::make_unique<TaskOcr>(window_.hwnd(), SmallBitmap(), 17), record_);
  EXPECT_TRUE(TakeFailure());
  // Without a provider nothing at all goes to the server, neither the upload nor a translation.
  EXPECT_EQ(server_.RequestCount(), 0u);
}

}  // namespace
