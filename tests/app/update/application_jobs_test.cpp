// The update check and the dictionary import as the application window runs
// them, with a message-only window of the test standing in for it and the
// reports to the pages, the balloon and the dictionary window recorded.
#include "app/update/application_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/update/update_info.h"
#include "app/update/update_install.h"
#include "app/update/update_server.h"
#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "services/script/services_factory.h"
#include "tests/support/loopback_server.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::PumpUntil;
using testing_support::Response;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Carries every field that a new version needs. Without one of them the reply would count as a
// failed check and no balloon would appear.
constexpr char kUpdateReply[] =
    "{\"urls\": [{\"href\": \"https://dl.example.test/v2.exe\"}], \"version\": \"2.0.0\", "
    "\"date\": \"today\", \"md5\": \"00\", \"changelog\": \"Fixes\"}";

// One message as the options pages would get it. The defaulted comparison lets a test check a
// whole sequence at once, order included.
struct Broadcast {
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  bool operator==(const Broadcast&) const = default;
};

// GoogleTest finds this function by the argument's type and uses it to print a Broadcast when a
// comparison fails.
void PrintTo(const Broadcast& b, std::ostream* out) {
  *out << b.msg << "(" << b.wparam << ", " << b.lparam << ")";
}

// Stands in for the application window: hands the job threads' messages to
// the jobs object as the real window does, and keeps what the jobs report.
class StandInWindow : public windows::JobReports {
 public:
  StandInWindow() {
    // The class stays registered when the window goes. When several tests run in one process,
    // registering again fails, and the new window simply uses the class that is there.
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VerbalynxTestJobsWindow";
    ::RegisterClassExW(&wc);
    hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The jobs object is built before the window exists, so the handle can reach it only here. By
    // now the window also knows its object, so the messages of the job threads find their way
    // back.
    jobs.SetWindow(hwnd_);
  }
  ~StandInWindow() override { ::DestroyWindow(hwnd_); }

  void BroadcastToOptionsPages(UINT msg, WPARAM wparam, LPARAM lparam) override {
    broadcasts.push_back({msg, wparam, lparam});
  }
  void ShowUpdateBalloon(const std::wstring& text) override { balloons.push_back(text); }
  void OnDictionaryAdded() override { ++dictionariesAdded; }

  // Counts the checks that have ended, well or badly. A WM_UPDATE_CHECK_STATE with wparam 0 marks
  // the start and one with 1 the end, where lparam tells whether the check worked.
  size_t ChecksFinished() const {
    size_t count = 0;
    for (const Broadcast& b : broadcasts) count += b.msg == WM_UPDATE_CHECK_STATE && b.wparam == 1;
    return count;
  }

  windows::ApplicationJobs jobs{*this, nullptr};
  std::vector<Broadcast> broadcasts;
  std::vector<std::wstring> balloons;
  int dictionariesAdded = 0;
  // These three are noted while a message is being handled, since what they capture may have
  // changed by the time the test looks.
  bool importRunningWhenStarted = false;
  bool sentFromOtherThread = false;
  size_t storedBeforeFinished = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<StandInWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // The pointer is stored only after CreateWindowExW has returned, so the messages sent during
    // creation arrive without an object and take the default path.
    if (!self) return ::DefWindowProcW(hwnd, msg, wparam, lparam);
    switch (msg) {
      case WM_UPDATE_CHECKED:
        self->jobs.OnUpdateChecked(wparam, lparam);
        return 0;
      case WM_DICTIONARY_IMPORT_STARTED:
        self->importRunningWhenStarted = self->jobs.IsDictionaryImportRunning();
        // InSendMessage is true only while handling a message that another thread sent. It would
        // be false for a posted message or one sent from this thread.
        self->sentFromOtherThread = ::InSendMessage() != FALSE;
        self->jobs.OnDictionaryImportStarted();
        return 0;
      case WM_DICTIONARY_IMPORT_FINISHED:
        // The size has to be read before the handler runs, because the handler is what adds the
        // file to the settings.
        self->storedBeforeFinished = GetOptions().offline_dictionaries.size();
        // The message carries the new dictionary's ServiceInfo as its wparam, or null when the
        // import failed.
        self->jobs.OnDictionaryImportFinished(reinterpret_cast<const ServiceInfo*>(wparam));
        return 0;
      default:
        return ::DefWindowProcW(hwnd, msg, wparam, lparam);
    }
  }
  HWND hwnd_ = nullptr;
};

class ApplicationJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    saved_ = GetUpdateServerSettings();
    // Sends the checks to the loopback server. The settings are shared by the whole process, so
    // the old ones are saved first and put back in TearDown.
    GetUpdateServerSettings().server = server_.WideHost();
    GetOptions().SetDefaults();
    SetDataDirForTesting(data_.path());
  }
  void TearDown() override {
    // The job threads use the window and the settings, so both must stay until the jobs have
    // ended. Waiting has to pump messages: a thread that sends to this window is blocked until
    // this thread handles the message.
    PumpUntil([&] {
      return !window_.jobs.IsUpdateCheckRunning() && !window_.jobs.IsDictionaryImportRunning();
    });
    GetUpdateServerSettings() = saved_;
    ClearUpdateInfo();
    GetOptions().SetDefaults();
    SetDataDirForTesting(L"");
  }
  void CheckAndWait(bool silent) {
    // The count is taken before the start, so that the end of an earlier check in the same test
    // cannot satisfy the wait.
    const size_t finished = window_.ChecksFinished();
    window_.jobs.CheckForUpdates(silent);
    ASSERT_TRUE(PumpUntil([&] { return window_.ChecksFinished() > finished; }));
    // The job's thread ends just after its report.
    ASSERT_TRUE(PumpUntil([&] { return !window_.jobs.IsUpdateCheckRunning(); }));
  }

  LoopbackServer server_;
  UpdateServerSettings saved_;
  TempFolder data_;
  StandInWindow window_;
};

TEST_F(ApplicationJobsTest, ASilentCheckAnnouncesANewVersionOnceAndIsThenSkipped) {
  // The reply offers 2.0.0, so the check both works and finds something, and that takes a
  // broadcast for the end as well as a balloon.
  server_.Route("/update", Response::Text(200, kUpdateReply));
  CheckAndWait(true);
  EXPECT_EQ(window_.broadcasts,
            (std::vector<Broadcast>{{WM_UPDATE_CHECK_STATE, 0, 0}, {WM_UPDATE_CHECK_STATE, 1, 1}}));
  EXPECT_EQ(window_.balloons, std::vector<std::wstring>{L"New version (2.0.0) is available"});

  // Known already: the next silent check asks nobody and tells nobody.
  window_.jobs.CheckForUpdates(true);
  EXPECT_FALSE(window_.jobs.IsUpdateCheckRunning());
  // Still the two broadcasts of the first check: a skipped one does not even announce a start.
  EXPECT_EQ(window_.broadcasts.size(), 2u);
  EXPECT_EQ(server_.RequestCount(), 1u);

  // The user may still check; the pages hear it, the balloon stays away.
  CheckAndWait(false);
  EXPECT_EQ(server_.RequestCount(), 2u);
  EXPECT_EQ(window_.broadcasts.back(), (Broadcast{WM_UPDATE_CHECK_STATE, 1, 1}));
  EXPECT_EQ(window_.balloons.size(), 1u);
}

TEST_F(ApplicationJobsTest, TellsThePagesHowTheCheckEnded) {
  // An empty object is a good reply with nothing to offer. The pages hear of success, with lparam
  // 1, but there is no balloon.
  server_.Route("/update", Response::Text(200, "{}"));
  CheckAndWait(true);
  EXPECT_EQ(window_.broadcasts.back(), (Broadcast{WM_UPDATE_CHECK_STATE, 1, 1}));
  EXPECT_TRUE(window_.balloons.empty()) << "nothing newer";
  EXPECT_FALSE(IsUpdateAvailable());

  // A list without links makes the reply a failed one, so lparam is 0 this time.
  server_.Route("/update", Response::Text(200, "{\"urls\": []}"));
  CheckAndWait(true);
  EXPECT_EQ(window_.broadcasts.back(), (Broadcast{WM_UPDATE_CHECK_STATE, 1, 0}));

  // Nothing is expected to listen on this port, so the connection itself fails. The pages get the
  // same 0 as for a bad reply and cannot tell the two apart.
  GetUpdateServerSettings().server = L"http://127.0.0.1:1";
  CheckAndWait(false);
  EXPECT_EQ(window_.broadcasts.back(), (Broadcast{WM_UPDATE_CHECK_STATE, 1, 0}));
  EXPECT_TRUE(window_.balloons.empty());
}

TEST_F(ApplicationJobsTest, RunsOneCheckAtATime) {
  Response slow = Response::Text(200, "{}");
  // The delay keeps the first check running while the second call arrives. With an immediate reply
  // the first could be over by then, and the second would rightly start.
  slow.delayMs = 1000;
  server_.Route("/update", slow);
  window_.jobs.CheckForUpdates(false);
  window_.jobs.CheckForUpdates(false);
  ASSERT_TRUE(PumpUntil([&] { return window_.ChecksFinished() == 1; }));
  // One start and one end: the second call added neither a broadcast nor a request.
  EXPECT_EQ(window_.broadcasts.size(), 2u);
  EXPECT_TRUE(server_.WaitForRequests(1, 0));
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(ApplicationJobsTest, TheTimerClearsTheLastInstallerAndChecksWhenAsked) {
  std::wstring temp, folder;
  ASSERT_TRUE(GetTempDir(temp));
  ASSERT_TRUE(GetInstallerFolder(temp, folder));
  ASSERT_TRUE(EnsureDirectory(folder));
  // The old installer makes the folder non-empty, so the test also shows that the files inside are
  // deleted with it.
  ASSERT_TRUE(WriteFileBytes(folder + L"\\Verbalynx.0.9.0.exe", "old"));
  server_.Route("/update", Response::Text(200, "{}"));

  GetOptions().check_for_updates = false;
  // The cleaning up does not depend on the option: with checks switched off the folder still goes,
  // and no check starts.
  window_.jobs.OnUpdateTimer();
  EXPECT_FALSE(FileExists(folder));
  EXPECT_FALSE(window_.jobs.IsUpdateCheckRunning());
  EXPECT_TRUE(window_.broadcasts.empty());

  GetOptions().check_for_updates = true;
  window_.jobs.OnUpdateTimer();
  ASSERT_TRUE(PumpUntil([&] { return window_.ChecksFinished() == 1; }));
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(ApplicationJobsTest, ImportsADictionaryOnItsThreadOnce) {
  TempFolder files;
  const std::wstring path = files.Child(L"words.xdxf");
  // The file names itself in full_name, and that text becomes the name of the service.
  ASSERT_TRUE(WriteFileBytes(path,
                             "<xdxf lang_from=\"ENG\" lang_to=\"DEU\">\n"
                             "<full_name>Imported</full_name>\n"
                             "<ar><k>word</k>\ntext</ar>\n</xdxf>\n"));
  ServicesFactory& factory = GetServicesFactory();

  ASSERT_TRUE(window_.jobs.StartDictionaryImport(path));
  // The second broadcast is the one for the end of the import, so the checks below look at a
  // finished job.
  ASSERT_TRUE(PumpUntil([&] { return window_.broadcasts.size() == 2; }));
  EXPECT_TRUE(window_.importRunningWhenStarted);
  EXPECT_TRUE(window_.sentFromOtherThread);
  // The service is looked up by the number derived from the path. The final broadcast must carry a
  // pointer to this same object.
  const ServiceInfo* info = factory.FindService(OfflineDictionaryId(path));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetName(), L"Imported");
  EXPECT_EQ(
      window_.broadcasts,
      (std::vector<Broadcast>{{WM_DICTIONARY_IMPORT_STARTED, 0, 0},
                              {WM_DICTIONARY_IMPORT_FINISHED, reinterpret_cast<WPARAM>(info), 0}}));
  EXPECT_EQ(window_.dictionariesAdded, 1);
  // The import thread left the settings alone; the window's thread kept the file.
  EXPECT_EQ(window_.storedBeforeFinished, 0u);
  EXPECT_EQ(GetOptions().offline_dictionaries, std::vector<std::wstring>{path});
  ASSERT_TRUE(PumpUntil([&] { return !window_.jobs.IsDictionaryImportRunning(); }));

  // Registered already: no import starts.
  EXPECT_FALSE(window_.jobs.StartDictionaryImport(path));
  EXPECT_FALSE(window_.jobs.IsDictionaryImportRunning());
  EXPECT_EQ(window_.broadcasts.size(), 2u);
  // The factory is shared by the whole process, so the dictionary is taken out again. Otherwise it
  // would still be registered for later tests.
  EXPECT_TRUE(factory.RemoveOfflineDictionary(info));

  // A file that is no dictionary: the pages hear the failure, nothing is added.
  const std::wstring broken = files.Child(L"broken.xdxf");
  // This file has neither languages nor a name. The call still answers true, because the content
  // is read only after the import has started.
  ASSERT_TRUE(WriteFileBytes(broken, "<xdxf><ar><k>x</k></ar></xdxf>"));
  ASSERT_TRUE(window_.jobs.StartDictionaryImport(broken));
  // Two broadcasts from the first import and two from this one: its start, and an end with a null
  // pointer.
  ASSERT_TRUE(PumpUntil([&] { return window_.broadcasts.size() == 4; }));
  EXPECT_EQ(window_.broadcasts.back(), (Broadcast{WM_DICTIONARY_IMPORT_FINISHED, 0, 0}));
  EXPECT_EQ(window_.dictionariesAdded, 1);
  EXPECT_FALSE(factory.HasService(OfflineDictionaryId(broken)));
  // The failed file was not stored, and the path of the first dictionary is no longer listed
  // either.
  EXPECT_TRUE(GetOptions().offline_dictionaries.empty());
}

}  // namespace
