// Tasks on the program's own worker thread, one after the other, with the
// worker's record carried from one to the next.
#include <gtest/gtest.h>

#include "app/capture/clipboard.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/worker/worker_thread.h"
#include "tests/app/tasks/task_fixture.h"
#include "tests/support/message_pump.h"

namespace {

using task_testing::TaskTest;
using testing_support::PumpUntil;
using namespace windows::tasks;

// The fixture has loaded the services already.
class LoadedServices : public windows::ServiceLoader {
 public:
  bool Load() override { return true; }
  void Unload() override {}
};

TEST_F(TaskTest, ReadingAloudTakesTheTextThePopupTaskLeft) {
  static std::wstring spoken;
  spoken.clear();
  SetSpeakerForTesting([](const std::wstring& text, LanguageId, ServiceId) {
    spoken = text;
    return true;
  });
  LoadedServices loader;
  windows::WorkerThread worker(&loader);
  worker.SetOwner(window_.hwnd());
  ASSERT_TRUE(worker.Start());
  ASSERT_TRUE(PumpUntil([&] { return worker.IsRunning(); }));

  ASSERT_TRUE(SetClipboardText(L"owl"));
  ASSERT_TRUE(worker.PostTask(
      std::make_unique<TaskShowPopupWindow>(window_.hwnd(), kTextFromClipboard, kPopupHotKey)));
  ASSERT_TRUE(PumpUntil([&] { return worker.IsIdle(); }));
  ASSERT_TRUE(worker.PostTask(
      std::make_unique<TaskListenText>(window_.hwnd(), kTextFromRecord, L"", 1, false)));
  ASSERT_TRUE(PumpUntil([&] { return worker.IsIdle(); }));
  worker.Stop();

  EXPECT_EQ(window_.States(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(spoken, L"owl");
}

}  // namespace
