/*
 * Tests the updates page: its status texts and release notes as plain functions, then the live
 * page in an options window. The fixture opens a page subclass whose installer merely counts its
 * calls and whose install job can be held back instead of queued. Update checks are played by
 * sending the page the state message by hand, while install jobs go through the page's own queue
 * and are awaited by pumping messages. The known update is global state: a test sets it before
 * opening the page or ending a check, and TearDown clears it.
 */
#include "app/windows/options/page_updates.h"

#include <richedit.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "app/update/update_info.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/options/services_test_host.h"
#include "tests/support/message_pump.h"

namespace {

using options_tests::Log;
using options_tests::PageHost;
using windows::PageUpdates;

// One current release and two older ones, newest first, the order in which the release notes must
// list them.
UpdateInfo AvailableUpdate() {
  UpdateInfo info;
  info.downloads = {{L"https://127.0.0.1/setup.exe", L""}};
  info.version = L"2.1";
  info.date = L"2026-12-01";
  info.md5 = L"00";
  info.changeLog = L"New things";
  info.olderReleases = {{L"2.0", L"2026-06-01", L"Old things"}, {L"1.9", L"2026-01-01", L"Older"}};
  return info;
}

TEST(UpdateTextsTest, StatusTextsAndReleaseNotes) {
  struct Case {
    int status;
    const wchar_t* text;
  } cases[] = {{0, L""},
               {1, L"Verbalynx is up to date"},
               {3, L"Installing update..."},
               {4, L""},
               {5, L"Update failed"},
               {6, L"Checking for updates..."},
               {7, L"Update server is not available"}};
  for (const Case& c : cases) EXPECT_EQ(windows::UpdateStatusText(c.status), c.text) << c.status;

  const windows::TextRuns runs = windows::ReleaseNotes(AvailableUpdate());
  // Each release gives a bold heading and a plain change log, with a plain blank-line run between
  // releases and none after the last: three releases make 3 * 3 - 1 = 8 runs.
  const windows::TextRuns expected = {
      {L"Verbalynx v2.1 (2026-12-01)\r\n\r\n", true}, {L"New things", false}, {L"\r\n\r\n", false},
      {L"Verbalynx v2.0 (2026-06-01)\r\n\r\n", true}, {L"Old things", false}, {L"\r\n\r\n", false},
      {L"Verbalynx v1.9 (2026-01-01)\r\n\r\n", true}, {L"Older", false}};
  EXPECT_EQ(runs, expected);
}

// What the page's install job did, shared with the job that may outlive it.
struct InstallRecord {
  // Atomic because the job may run the installer on another thread while the test reads the count.
  std::atomic<int> calls{0};
  // What the installer returns; set it before the click that starts the job.
  bool result = true;
};

class TestPageUpdates : public PageUpdates {
 public:
  std::shared_ptr<InstallRecord> record = std::make_shared<InstallRecord>();
  bool holdJobs = false;
  std::unique_ptr<windows::UpdateInstallJob> held;

 protected:
  windows::UpdateInstallJob::Installer MakeInstaller() const override {
    // The lambda holds its own reference to the record and not the page, so it can still run after
    // the page is destroyed.
    auto shared = record;
    return [shared] {
      ++shared->calls;
      return shared->result;
    };
  }
  bool QueueInstallJob(std::unique_ptr<windows::UpdateInstallJob> job) override {
    // By default the job takes the page's real route; when held, the page is told it was queued
    // and the test decides when it runs.
    if (!holdJobs) return PageUpdates::QueueInstallJob(std::move(job));
    held = std::move(job);
    return true;
  }
};

class UpdatesPageTest : public ::testing::Test {
 protected:
  // Loading this library registers the rich edit window class, which must exist before a page with
  // such a control is created.
  void SetUp() override { ::LoadLibraryW(L"msftedit.dll"); }
  void TearDown() override { ClearUpdateInfo(); }
  void Open() {
    auto page = std::make_unique<TestPageUpdates>();
    // Taken before the move. The window owns the page from then on, so this pointer is dead once
    // the host closes.
    page_ = page.get();
    // A failed assertion here leaves just this helper; the calling test goes on.
    ASSERT_TRUE(host_.Open(std::move(page), 18, L"Updates"));
  }
  HWND Item(int id) const { return ::GetDlgItem(page_->hwnd(), id); }
  bool Visible(int id) const { return ::IsWindowVisible(Item(id)) != FALSE; }
  bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
  std::wstring Text() const {
    std::wstring text;
    page_->text_box().GetText(text);
    return text;
  }
  // State 0 means a check has begun and 1 that it has ended; the success flag counts at the end.
  void CheckState(WPARAM state, LPARAM succeeded) const {
    ::SendMessageW(page_->hwnd(), WM_UPDATE_CHECK_STATE, state, succeeded);
  }

  Log log_;
  // Declared after the log it refers to, so it is destroyed first and can still write there while
  // closing.
  PageHost host_{log_};
  TestPageUpdates* page_ = nullptr;
};

TEST_F(UpdatesPageTest, AKnownUpdateOpensWithInstallAndTheReleaseNotes) {
  SetUpdateInfo(AvailableUpdate());
  Open();
  EXPECT_TRUE(Visible(IDC_UPDATES_INSTALL));
  EXPECT_FALSE(Visible(IDC_UPDATES_CHECK_NOW));
  RECT install{}, check{};
  ::GetWindowRect(Item(IDC_UPDATES_INSTALL), &install);
  ::GetWindowRect(Item(IDC_UPDATES_CHECK_NOW), &check);
  EXPECT_TRUE(::EqualRect(&install, &check)) << "one place for both";
  EXPECT_EQ(page_->status(), windows::kUpdateStatusReleaseNotes);
  const std::wstring text = Text();
  EXPECT_EQ(text.rfind(L"Verbalynx v2.1 (2026-12-01)", 0), 0u)
      << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(L"Old things"), std::wstring::npos);

  // The heading is bold and the change log is not.
  auto boldAt = [&](int position) {
    ::SendMessageW(page_->text_box().hwnd(), EM_SETSEL, position, position + 1);
    CHARFORMAT2W format{};
    // The control tells the version of the structure by its size, so this must be set before the
    // message.
    format.cbSize = sizeof(format);
    ::SendMessageW(page_->text_box().hwnd(), EM_GETCHARFORMAT, SCF_SELECTION,
                   reinterpret_cast<LPARAM>(&format));
    return (format.dwEffects & CFE_BOLD) != 0;
  };
  EXPECT_TRUE(boldAt(0));
  EXPECT_FALSE(boldAt(static_cast<int>(text.find(L"New things"))));
}

TEST_F(UpdatesPageTest, ACheckShowsItsStateAndWhatItFound) {
  Open();
  EXPECT_TRUE(Visible(IDC_UPDATES_CHECK_NOW));
  EXPECT_FALSE(Visible(IDC_UPDATES_INSTALL));
  EXPECT_EQ(Text(), L"");

  host_.Click(Item(IDC_UPDATES_CHECK_NOW));
  EXPECT_FALSE(host_.ApplyEnabled()) << "Check now changes no setting";

  CheckState(0, 0);
  EXPECT_EQ(Text(), L"Checking for updates...");
  ASSERT_TRUE(page_->progress_shown());
  RECT box{}, strip{};
  ::GetWindowRect(Item(IDC_UPDATES_TEXT), &box);
  ::GetWindowRect(page_->progress(), &strip);
  EXPECT_EQ(strip.top, box.bottom);
  EXPECT_EQ(strip.bottom - strip.top, 2);
  EXPECT_FALSE(Enabled(IDC_UPDATES_CHECK_NOW));
  EXPECT_FALSE(Enabled(IDC_UPDATES_INSTALL));

  // A failed end takes the progress strip away and enables the button again, so the user can
  // retry.
  CheckState(1, 0);
  EXPECT_EQ(Text(), L"Update server is not available");
  EXPECT_FALSE(page_->progress_shown());
  EXPECT_TRUE(Visible(IDC_UPDATES_CHECK_NOW));
  EXPECT_TRUE(Enabled(IDC_UPDATES_CHECK_NOW));

  CheckState(0, 0);
  CheckState(1, 1);
  EXPECT_EQ(Text(), L"Verbalynx is up to date");

  // The same successful end now leads to the release notes, because an update is known; without
  // one it reported the program as up to date.
  SetUpdateInfo(AvailableUpdate());
  CheckState(0, 0);
  CheckState(1, 1);
  EXPECT_EQ(page_->status(), windows::kUpdateStatusReleaseNotes);
  EXPECT_TRUE(Visible(IDC_UPDATES_INSTALL));
}

TEST_F(UpdatesPageTest, InstallRunsOneJobAndReportsItsEnd) {
  SetUpdateInfo(AvailableUpdate());
  for (bool succeeds : {false, true}) {
    Open();
    page_->record->result = succeeds;
    // Greyed first, so that finding it enabled afterwards proves the Install click did it.
    host_.DisableApply();
    host_.Click(Item(IDC_UPDATES_INSTALL));
    EXPECT_TRUE(host_.ApplyEnabled());
    // Greyed at once: a second click starts nothing.
    EXPECT_FALSE(Enabled(IDC_UPDATES_INSTALL));
    EXPECT_FALSE(Enabled(IDC_UPDATES_CHECK_NOW));
    ::SendMessageW(page_->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_UPDATES_INSTALL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Item(IDC_UPDATES_INSTALL)));
    const int expected =
        succeeds ? windows::kUpdateStatusInstallerStarted : windows::kUpdateStatusFailed;
    // The end of the job reaches the page through messages, so the wait has to dispatch them.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return page_->status() == expected; }));
    // Still one call, although the second command was sent straight to the page, past the greyed
    // button.
    EXPECT_EQ(page_->record->calls.load(), 1);
    EXPECT_FALSE(page_->progress_shown());
    EXPECT_TRUE(Enabled(IDC_UPDATES_INSTALL));
    EXPECT_EQ(Text(), succeeds ? L"" : L"Update failed");
    host_.Close();
  }
}

TEST_F(UpdatesPageTest, AJobWhosePageClosedBeforeItStartedInstallsNothing) {
  SetUpdateInfo(AvailableUpdate());
  Open();
  page_->holdJobs = true;
  host_.Click(Item(IDC_UPDATES_INSTALL));
  // The job and the record are taken out while the page lives; after Close the page pointer may
  // not be used.
  std::unique_ptr<windows::UpdateInstallJob> job = std::move(page_->held);
  std::shared_ptr<InstallRecord> record = page_->record;
  ASSERT_NE(job, nullptr);
  host_.Close();
  // Run by hand after the page is gone: the job must notice that and leave the installer uncalled.
  job->Run();
  EXPECT_EQ(record->calls.load(), 0);
}

TEST_F(UpdatesPageTest, ApplyWritesTheSwitch) {
  GetOptions().check_for_updates = true;
  Open();
  EXPECT_TRUE(page_->IsChecked(IDC_UPDATES_AUTO_CHECK));
  host_.Click(Item(IDC_UPDATES_AUTO_CHECK));
  host_.Press(windows::kOptionsApply);
  EXPECT_FALSE(GetOptions().check_for_updates);
  // Open emptied the log, so anything here would come from the click or from Apply.
  EXPECT_TRUE(log_.empty()) << "no change code";
}

}  // namespace
