// The application window in this process, with a data folder and services
// of the test's own: start-up on the worker's status, tasks handed to the
// worker, reports to windows that do not exist, and the exit command.
#include "app/application_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "app/update/update_info.h"
#include "app/update/update_server.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/win/unique_handle.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/script/services_factory.h"
#include "tests/support/loopback_server.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::PumpUntil;
using testing_support::TempFolder;

// Written by the worker and read by the test thread, hence the atomics. The test and the task
// share it, so it can still be read after the task has been deleted.
struct TaskLog {
  std::atomic<bool> executed{false};
  std::atomic<bool> deleted{false};
  // -1 until the task has run, then 0 when Notify returned true and 1 when it returned false.
  std::atomic<int> answers{-1};
  // When set, the task holds the worker until it is signalled.
  HANDLE release = nullptr;
};

// Reports to the popup through the application window.
class PopupReportTask : public windows::tasks::Task {
 public:
  PopupReportTask(HWND target, std::shared_ptr<TaskLog> log) : Task(target), log_(std::move(log)) {}
  ~PopupReportTask() override { log_->deleted = true; }
  void Execute(TranslationRecord&) override {
    // Waits without a limit: a test that sets the event must signal it, or the worker never goes
    // on.
    if (log_->release) ::WaitForSingleObject(log_->release, INFINITE);
    log_->answers = Notify(WM_TASK_POPUP_SINGLE, TASK_BEGIN) ? 0 : 1;
    log_->executed = true;
  }

 private:
  std::shared_ptr<TaskLog> log_;
};

// SetUp does not create the window, because the settings and history files are read at creation
// and some tests write them first.
class ApplicationWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataDirForTesting(data_.path());
    GetServicesFactory().SetServicesFolderForTesting(testing_support::SourceFolder() +
                                                     L"\\tests\\app\\fixtures\\Services");
    GetOptions().SetDefaults();
    GetHistory().Clear(false);
  }
  void TearDown() override {
    // The window is still alive here when a test stopped before its exit.
    if (window_.IsWindow()) ::DestroyWindow(window_.hwnd());
    DropQuit();
    GetServicesFactory().SetServicesFolderForTesting(L"");
    SetDataDirForTesting(L"");
    GetOptions().SetDefaults();
    GetHistory().Clear(false);
  }
  // Takes out quit messages that are still queued, so the pump of the next test does not end on
  // them; the filter from WM_QUIT to WM_QUIT leaves other messages in place.
  static void DropQuit() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  std::wstring OptionsFile() const { return data_.Child(L"Options.json"); }
  std::wstring HistoryFile() const { return data_.Child(L"History.json"); }
  std::wstring DictionaryHistoryFile() const { return data_.Child(L"DictionaryHistory.json"); }
  static bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // Uses a history of its own, so the entry reaches the shared history only when the window loads
  // the file.
  void WriteHistoryEntry() {
    History history;
    TranslationRecord record;
    record.serviceId = 1;
    record.text = L"word";
    record.source = 17;
    record.target = 23;
    record.translation = L"Wort";
    ASSERT_TRUE(history.Add(&record));
    ASSERT_TRUE(history.SaveTo(HistoryFile()));
  }
  void StartAndWaitForServices() {
    ASSERT_TRUE(windows::ApplicationWindow::RegisterWindowClass());
    ASSERT_TRUE(window_.Create());
    ASSERT_TRUE(PumpUntil([&] { return window_.services_loaded(); }));
  }
  void ExitAndWaitForQuit() {
    ::PostMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandExit, 0);
    // Starts at 1, so the 0 checked below has to come from the quit message.
    WPARAM exitCode = 1;
    ASSERT_TRUE(testing_support::PumpUntilQuit(exitCode));
    EXPECT_EQ(exitCode, 0u);
  }

  TempFolder data_;
  windows::ApplicationWindow window_;
};

TEST_F(ApplicationWindowTest, StartsTheWorkerRunsTasksAndSavesOnExit) {
  // A saved source language that is disabled meanwhile.
  {
    // Language 21 is both the saved source and disabled. Creation keeps it as read; once the
    // services have loaded it must have become auto-detect.
    Options saved;
    saved.language_from = 21;
    saved.DisableLanguage(21);
    saved.active_dictionary_services = {2};
    ASSERT_TRUE(saved.SaveTo(OptionsFile()));
  }
  WriteHistoryEntry();
  ASSERT_TRUE(windows::ApplicationWindow::RegisterWindowClass());
  ASSERT_TRUE(window_.Create());
  HWND hwnd = window_.hwnd();
  EXPECT_EQ(GetOptions().language_from, 21) << "the settings are read at creation";
  EXPECT_EQ(GetHistory().GetCount(), 1u) << "and the history";

  // Offered while the services still load: deleted, nothing runs.
  auto early = std::make_shared<TaskLog>();
  ::SendMessageW(hwnd, WM_RUN_TASK, reinterpret_cast<WPARAM>(new PopupReportTask(hwnd, early)), 0);
  // SendMessageW returns after the window has handled the task, so the deletion can be checked
  // without pumping.
  EXPECT_TRUE(early->deleted);
  // A session end before the services loaded keeps the saved active lists.
  EXPECT_EQ(::SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0), TRUE);
  std::string text;
  ASSERT_TRUE(testing_support::ReadFileBytes(OptionsFile(), text));
  EXPECT_NE(text.find("\"ActiveDictionaryServices\": [2]"), std::string::npos) << text;

  ASSERT_TRUE(PumpUntil([&] { return window_.services_loaded(); }));
  EXPECT_EQ(GetOptions().language_from, kLanguageAutoDetect);
  EXPECT_EQ(::SendMessageW(hwnd, WM_QUERY_IDLE, 0, 0), 1);

  // Two tasks in a row: the slot is taken when the second arrives.
  platform::Handle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  auto first = std::make_shared<TaskLog>();
  first->release = release.get();
  auto second = std::make_shared<TaskLog>();
  ::PostMessageW(hwnd, WM_RUN_TASK, reinterpret_cast<WPARAM>(new PopupReportTask(hwnd, first)), 0);
  ::PostMessageW(hwnd, WM_RUN_TASK, reinterpret_cast<WPARAM>(new PopupReportTask(hwnd, second)), 0);
  // The first task waits for its event and keeps the slot, so the second is deleted without having
  // run while the first is still alive.
  ASSERT_TRUE(PumpUntil([&] { return second->deleted.load(); }));
  EXPECT_FALSE(first->deleted);
  ::SetEvent(release.get());
  // Pumping goes on while the worker finishes, because the popup report of the task is handled by
  // a window of this thread.
  ASSERT_TRUE(PumpUntil([&] { return first->deleted.load(); }));
  EXPECT_TRUE(first->executed);
  EXPECT_EQ(first->answers, 0) << "the popup hears that the task began";
  EXPECT_FALSE(second->executed);

  ::PostMessageW(hwnd, WM_COMMAND, windows::kCommandExit, 0);
  WPARAM exitCode = 1;
  ASSERT_TRUE(testing_support::PumpUntilQuit(exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_FALSE(::IsWindow(hwnd));

  // Read back from the disk into a fresh object, so the checks see what the exit saved and not the
  // options in memory.
  Options written;
  ASSERT_TRUE(written.LoadFrom(OptionsFile()));
  EXPECT_EQ(written.active_services, (ServiceIdList{1}));
  EXPECT_EQ(written.active_dictionary_services, (ServiceIdList{2}));
  EXPECT_EQ(written.language_from, kLanguageAutoDetect);
  EXPECT_FALSE(GetServicesFactory().AreServicesLoaded()) << "unloaded when the worker ended";
  History history;
  ASSERT_TRUE(history.LoadFrom(HistoryFile()));
  // The entry written before the start was loaded and saved again, so the count is still 1.
  EXPECT_EQ(history.GetCount(), 1u);
}

TEST_F(ApplicationWindowTest, HistoryFilesGoAtExitWhenTheHistoryIsNotKept) {
  // With false the history is off; with true it is on but cleared at exit. Both must remove the
  // files, and the second round creates the same window object again.
  for (bool enabled : {false, true}) {
    Options saved;
    saved.enable_history = enabled;
    saved.clear_history_on_exit = enabled;
    ASSERT_TRUE(saved.SaveTo(OptionsFile()));
    WriteHistoryEntry();
    ASSERT_TRUE(testing_support::WriteFileBytes(DictionaryHistoryFile(), "[]"));

    StartAndWaitForServices();
    ExitAndWaitForQuit();
    EXPECT_FALSE(Exists(HistoryFile())) << enabled;
    EXPECT_FALSE(Exists(DictionaryHistoryFile())) << enabled;
    EXPECT_TRUE(Exists(OptionsFile())) << enabled;
    // Leaves nothing in memory for the next round.
    GetHistory().Clear(false);
  }
}

TEST_F(ApplicationWindowTest, ChecksForUpdatesOnRequest) {
  testing_support::LoopbackServer server;
  ASSERT_TRUE(server.Start());
  server.Route("/update", testing_support::Response::Text(
                              200,
                              "{\"urls\": [{\"href\": \"https://dl.example.test/v2.exe\"}], "
                              "\"version\": \"2.0.0\", \"date\": \"today\", \"md5\": \"00\", "
                              "\"changelog\": \"Fixes\"}"));
  // The server settings are shared by the process; they are kept here and put back after the exit.
  const UpdateServerSettings saved = GetUpdateServerSettings();
  GetUpdateServerSettings().server = server.WideHost();
  StartAndWaitForServices();
  EXPECT_EQ(::SendMessageW(window_.hwnd(), WM_QUERY_DICTIONARY_IMPORT, 0, 0), 0);

  EXPECT_EQ(::SendMessageW(window_.hwnd(), WM_CHECK_FOR_UPDATES, 0, 0), 0);
  // Waits for the result and for the end of the check, since the silent check below must not meet
  // one that is still running.
  EXPECT_TRUE(PumpUntil([&] { return IsUpdateAvailable() && !window_.update_check_running(); }));
  EXPECT_EQ(server.RequestCount(), 1u);
  // Known now: a silent check is skipped.
  ::SendMessageW(window_.hwnd(), WM_CHECK_FOR_UPDATES, 1, 0);
  EXPECT_FALSE(window_.update_check_running());
  ExitAndWaitForQuit();
  GetUpdateServerSettings() = saved;
  // The update found is process-wide too and would make later silent checks skip.
  ClearUpdateInfo();
}

TEST_F(ApplicationWindowTest, OptionsWindowOpensOnTheAskedPageAndGoesWithTheExit) {
  StartAndWaitForServices();
  ::SendMessageW(window_.hwnd(), WM_SHOW_OPTIONS, 3, 0);
  const windows::OptionsWindow& options = window_.options_window();
  ASSERT_TRUE(options.IsWindow());
  EXPECT_EQ(::GetWindow(options.hwnd(), GW_OWNER), options.owner_window());
  // The first parameter of the message is the index of the page, so row 3 must be selected, and
  // the exit later stores the same number.
  EXPECT_EQ(::SendMessageW(options.page_list(), LB_GETCURSEL, 0, 0), 3);
  // Kept before the exit, so that the old handle itself can be tested after the window is gone.
  HWND dialog = options.hwnd();
  ExitAndWaitForQuit();
  EXPECT_FALSE(::IsWindow(dialog));
  Options written;
  ASSERT_TRUE(written.LoadFrom(OptionsFile()));
  EXPECT_EQ(written.options_page_index, 3) << "the open window stored its page";
}

TEST_F(ApplicationWindowTest, HistoryWindowOpensFromTheTrayAndGoesWithTheHistory) {
  WriteHistoryEntry();
  StartAndWaitForServices();
  const windows::HistoryWindow& history = window_.history_window();
  ::SendMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandHistory, 0);
  ASSERT_TRUE(history.IsWindow());
  EXPECT_EQ(::GetWindow(history.hwnd(), GW_OWNER), history.owner_window());
  EXPECT_EQ(::GetWindowTextLengthW(::GetDlgItem(history.hwnd(), IDC_HISTORY_FILTER)), 0);

  // Switching the history off takes the window with it.
  GetOptions().enable_history = false;
  ::SendMessageW(window_.hwnd(), WM_OPTIONS_CHANGED, kOptionsChangedHistory, 0);
  EXPECT_FALSE(history.IsWindow());

  ::SendMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandHistory, 0);
  // The command opens the window again although enable_history is still false.
  ASSERT_TRUE(history.IsWindow());
  ::SetDlgItemTextW(history.hwnd(), IDC_HISTORY_FILTER, L"wo");
  HWND dialog = history.hwnd();
  ExitAndWaitForQuit();
  EXPECT_FALSE(::IsWindow(dialog));
  Options written;
  ASSERT_TRUE(written.LoadFrom(OptionsFile()));
  EXPECT_EQ(written.history_filter, L"wo") << "the open window stored its filter";
}

}  // namespace
