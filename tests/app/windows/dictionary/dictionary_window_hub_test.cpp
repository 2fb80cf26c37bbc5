// The real application window and its dictionary window: the tray command
// opens it, a look-up task of the hot keys shows its word in it, the
// dictionary import rebuilds its pane, and exit keeps its history.
#include <gtest/gtest.h>

#include <string>

#include "app/application_window.h"
#include "app/tasks/dictionary_task.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "services/history/history.h"
#include "services/script/services_factory.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::PumpUntil;

class DictionaryHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataDirForTesting(data_.path());
    GetServicesFactory().SetServicesFolderForTesting(testing_support::SourceFolder() +
                                                     L"\\tests\\app\\fixtures\\Services");
    GetOptions().SetDefaults();
    GetHistory().Clear(false);
  }
  void TearDown() override {
    if (window_.IsWindow()) Exit();
    GetServicesFactory().SetServicesFolderForTesting(L"");
    SetDataDirForTesting(L"");
    GetOptions().SetDefaults();
    GetHistory().Clear(false);
  }
  void Start() {
    ASSERT_TRUE(windows::ApplicationWindow::RegisterWindowClass());
    ASSERT_TRUE(window_.Create());
    ASSERT_TRUE(PumpUntil([&] { return window_.services_loaded(); }));
    // No key of the desktop is taken.
    for (HotKey& key : GetOptions().hot_keys) key.SetValue(0);
    ::SendMessageW(window_.hwnd(), WM_OPTIONS_CHANGED, kOptionsChangedHotKeys, 0);
  }
  void Exit() {
    ::PostMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandExit, 0);
    WPARAM exitCode = 1;
    ASSERT_TRUE(testing_support::PumpUntilQuit(exitCode));
  }
  bool Idle() { return ::SendMessageW(window_.hwnd(), WM_QUERY_IDLE, 0, 0) == 1; }

  testing_support::TempFolder data_;
  windows::ApplicationWindow window_;
};

TEST_F(DictionaryHubTest, TheTrayOpensItAndALookUpTaskShowsItsWord) {
  Start();
  windows::DictionaryWindow& dictionary = window_.dictionary_window();
  ASSERT_FALSE(dictionary.IsWindow());
  ::SendMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandDictionary, 0);
  ASSERT_TRUE(dictionary.IsWindow());
  EXPECT_TRUE(::IsWindowVisible(dictionary.hwnd()));
  // The fixture's one dictionary service has its button.
  EXPECT_EQ(dictionary.servicesPane().GetButtonCount(), 1);
  dictionary.Close();
  ASSERT_FALSE(dictionary.IsWindow());

  // A hot key's look-up opens the window on its word; the real page may
  // not load here, which only leaves the page empty.
  ::SendMessageW(window_.hwnd(), WM_RUN_TASK,
                 reinterpret_cast<WPARAM>(new windows::tasks::TaskDictionary(
                     window_.hwnd(), windows::tasks::kTextGiven, true, L" Haus ")),
                 0);
  ASSERT_TRUE(PumpUntil([&] {
    return dictionary.IsWindow() && dictionary.GetSearchText() == L"Haus" && !dictionary.IsBusy() &&
           Idle();
  }));
  EXPECT_EQ(dictionary.history().entries(), std::vector<std::wstring>{L"Haus"});

  // The worker's busy state reaches the pane.
  ::SendMessageW(window_.hwnd(), WM_WORKER_STATUS, 2, 0);
  EXPECT_FALSE(::IsWindowEnabled(dictionary.servicesPane().hwnd()));
  ::SendMessageW(window_.hwnd(), WM_WORKER_STATUS, 2, 1);
  EXPECT_TRUE(::IsWindowEnabled(dictionary.servicesPane().hwnd()));

  // Exit closes it and its history stays for the next run.
  Exit();
  EXPECT_FALSE(dictionary.IsWindow());
  DictionaryHistory saved;
  ASSERT_TRUE(saved.Load());
  EXPECT_EQ(saved.entries(), std::vector<std::wstring>{L"Haus"});
}

TEST_F(DictionaryHubTest, AnImportedDictionaryGetsItsButton) {
  Start();
  ::SendMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandDictionary, 0);
  windows::DictionaryWindow& dictionary = window_.dictionary_window();
  ASSERT_TRUE(dictionary.IsWindow());
  ASSERT_EQ(dictionary.servicesPane().GetButtonCount(), 1);

  testing_support::TempFolder files;
  const std::wstring path = files.Child(L"words.xdxf");
  ASSERT_TRUE(testing_support::WriteFileBytes(
      path,
      "<xdxf lang_from=\"DEU\" lang_to=\"ENG\">\n<full_name>Words</full_name>\n"
      "<ar><k>Haus</k>\nhouse</ar>\n</xdxf>\n"));
  const ServiceInfo* info = GetServicesFactory().RegisterOfflineDictionary(path);
  ASSERT_NE(info, nullptr);
  ::SendMessageW(window_.hwnd(), WM_DICTIONARY_IMPORT_FINISHED, reinterpret_cast<WPARAM>(info), 0);
  EXPECT_EQ(dictionary.servicesPane().GetButtonCount(), 2);
  EXPECT_NE(dictionary.servicesPane().FindButton(static_cast<int>(info->GetId())), nullptr);
}

TEST_F(DictionaryHubTest, ClearingHistoryOnExitLeavesNoDictionaryHistoryBehind) {
  Start();
  GetOptions().clear_history_on_exit = true;
  ::SendMessageW(window_.hwnd(), WM_COMMAND, windows::kCommandDictionary, 0);
  windows::DictionaryWindow& dictionary = window_.dictionary_window();
  ASSERT_TRUE(dictionary.IsWindow());
  dictionary.history().Add(L"secret");
  Exit();
  std::wstring path;
  ASSERT_TRUE(GetDictionaryHistoryFilePath(path));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
