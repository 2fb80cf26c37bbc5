// Download, digest check, saving and start of the installer, with a server
// of the test's own and a launcher that only records: nothing is ever run.
#include "app/update/update_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/update/update_server.h"
#include "foundation/paths/path_util.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::ReadFileBytes;
using testing_support::RecordedRequest;
using testing_support::Response;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Drives DownloadAndRunUpdate and the installer-folder helpers against a loopback server and a
// launcher that notes each start. KnowUpdate puts the links, version and digest into process-wide
// state, the download works from there, and the tests then compare the server's request count, the
// file on disk and the recorded starts. Server settings and update info outlive a test, so
// TearDown puts the saved settings back and clears the info. These bytes and the digest belong
// together: a change here needs a new digest in both spellings used below.
constexpr char kInstaller[] = "MZ fake installer 2.0.0";
// Upper case here, while the portable test passes the same digits in lower case, so the comparison
// has to ignore case.
constexpr wchar_t kInstallerMd5Upper[] = L"43F79222D738DC30C8C0FDC54F47A353";
constexpr char kTampered[] = "MZ tampered installer";

struct Start {
  std::wstring file;
  std::wstring parameters;
  bool elevated;
};

class RecordingLauncher : public InstallerLauncher {
 public:
  bool Open(const std::wstring& file, const std::wstring& parameters) override {
    starts.push_back({file, parameters, false});
    return openWorks;
  }
  bool OpenElevated(const std::wstring& file, const std::wstring& parameters) override {
    starts.push_back({file, parameters, true});
    return elevatedWorks;
  }
  std::vector<Start> starts;
  // What the two methods answer. A test sets one to false to make that kind of start fail; the
  // attempt is recorded either way.
  bool openWorks = true;
  bool elevatedWorks = true;
};

class UpdateInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    // Copied before cloudDiskApi is overwritten, so that TearDown restores the values found here.
    saved_ = GetUpdateServerSettings();
    GetUpdateServerSettings().cloudDiskApi = server_.WideHost();
    setup_.tempFolder = temp_.path();
    server_.Route("/good.exe", Response::Text(200, kInstaller, "application/octet-stream"));
    server_.Route("/tampered.exe", Response::Text(200, kTampered, "application/octet-stream"));
  }
  void TearDown() override {
    GetUpdateServerSettings() = saved_;
    ClearUpdateInfo();
  }
  // An update of version 2.0.0 with these links, known to the process.
  void KnowUpdate(std::vector<UpdateDownload> downloads, const std::wstring& md5) {
    UpdateInfo info;
    info.downloads = std::move(downloads);
    info.version = L"2.0.0";
    info.md5 = md5;
    SetUpdateInfo(info);
  }
  std::wstring Url(const std::string& path) const { return server_.WideUrl(path); }
  // The path the download is expected to write. It is spelled out without GetInstallerPath, so a
  // change in the naming there makes these tests fail.
  std::wstring InstallerFile() const {
    return temp_.path() + L"\\" + kInstallerFolderName + L"\\Verbalynx.2.0.0.exe";
  }

  LoopbackServer server_;
  UpdateServerSettings saved_;
  TempFolder temp_;
  InstallerSetup setup_;
  RecordingLauncher launcher_;
};

TEST_F(UpdateInstallTest, SkipsADownloadThatFailsTheDigestAndStartsTheNextOne) {
  // The first link has no route, the second answers with bytes of another digest, the third
  // matches. Three requests and one start show that each failure leads on to the next entry.
  KnowUpdate({{Url("/missing.exe"), L""}, {Url("/tampered.exe"), L""}, {Url("/good.exe"), L""}},
             kInstallerMd5Upper);
  ASSERT_TRUE(DownloadAndRunUpdate(setup_, launcher_));
  EXPECT_EQ(server_.RequestCount(), 3u);
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(InstallerFile(), saved));
  EXPECT_EQ(saved, kInstaller) << "only the bytes that match are written";
  ASSERT_EQ(launcher_.starts.size(), 1u);
  EXPECT_EQ(launcher_.starts[0].file, InstallerFile());
  EXPECT_EQ(launcher_.starts[0].parameters, L"");
  EXPECT_FALSE(launcher_.starts[0].elevated);
}

TEST_F(UpdateInstallTest, NothingMatchesNothingIsWrittenOrStarted) {
  // The second entry has an empty link, so the list runs out without a match.
  KnowUpdate({{Url("/tampered.exe"), L""}, {L"", L""}}, kInstallerMd5Upper);
  EXPECT_FALSE(DownloadAndRunUpdate(setup_, launcher_));
  EXPECT_FALSE(FileExists(InstallerFile()));
  EXPECT_TRUE(launcher_.starts.empty());

  // A reply without a digest guards nothing: its download is refused too.
  KnowUpdate({{Url("/good.exe"), L""}}, L"");
  EXPECT_FALSE(DownloadAndRunUpdate(setup_, launcher_));
  EXPECT_TRUE(launcher_.starts.empty());

  // Without an update nothing is asked for.
  ClearUpdateInfo();
  // Earlier calls have already reached the server, so only an unchanged count shows that nothing
  // was asked.
  const size_t requests = server_.RequestCount();
  EXPECT_FALSE(DownloadAndRunUpdate(setup_, launcher_));
  EXPECT_EQ(server_.RequestCount(), requests);
}

TEST_F(UpdateInstallTest, ResolvesCloudDiskLinksFirst) {
  // The href leads back to this server, so the second request fetches the bytes that match the
  // digest.
  server_.Route("/v1/disk/public/resources/download", [this](const RecordedRequest& request) {
    return Response::Text(200, "{\"href\": \"" + server_.Url("/good.exe?disposition=x") + "\"}",
                          "application/json");
  });
  // The second member selects the resolution through cloudDiskApi. The key holds & and =, which
  // would split the query if sent raw: "&x=1" has to arrive as "%26x%3D1".
  KnowUpdate({{L"https://disk.example.test/d/key&x=1", L"Yd"}}, kInstallerMd5Upper);
  ASSERT_TRUE(DownloadAndRunUpdate(setup_, launcher_));
  std::vector<RecordedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path,
            "/v1/disk/public/resources/download?public_key=https://disk.example.test/d/"
            "key%26x%3D1&fields=href")
      << "the key stays one query value";
  EXPECT_EQ(requests[1].path, "/good.exe?disposition=x");

  // A resolution without an address fails the entry.
  server_.Route("/v1/disk/public/resources/download", Response::Text(200, "{\"error\": 1}"));
  EXPECT_FALSE(DownloadAndRunUpdate(setup_, launcher_));
  // The one start is that of the first run; the failed resolution added none.
  EXPECT_EQ(launcher_.starts.size(), 1u);
}

TEST_F(UpdateInstallTest, PortableCopiesTellTheInstallerTheirFolderAndElevationIsTheFallback) {
  KnowUpdate({{Url("/good.exe"), L""}}, L"43f79222d738dc30c8c0fdc54f47a353");
  setup_.portable = true;
  setup_.programFolder = L"C:\\Tools\\Verbalynx";
  // The plain start fails, so a second, elevated one has to follow with the same parameters.
  launcher_.openWorks = false;
  ASSERT_TRUE(DownloadAndRunUpdate(setup_, launcher_));
  ASSERT_EQ(launcher_.starts.size(), 2u);
  EXPECT_EQ(launcher_.starts[0].parameters, L"/P /D=C:\\Tools\\Verbalynx");
  EXPECT_TRUE(launcher_.starts[1].elevated);
  EXPECT_EQ(launcher_.starts[1].parameters, L"/P /D=C:\\Tools\\Verbalynx");

  // A stale installer of that name is replaced; a start that fails both ways fails.
  ASSERT_TRUE(WriteFileBytes(InstallerFile(), "old installer, longer than the new one"));
  launcher_.elevatedWorks = false;
  EXPECT_FALSE(DownloadAndRunUpdate(setup_, launcher_));
  std::string saved;
  ASSERT_TRUE(ReadFileBytes(InstallerFile(), saved));
  // The old content was longer, so equality also shows that no tail of it is left behind the new
  // bytes.
  EXPECT_EQ(saved, kInstaller);
}

TEST_F(UpdateInstallTest, NeedsATemporaryFolderAndAVersionThatNamesAFile) {
  KnowUpdate({{Url("/good.exe"), L""}}, kInstallerMd5Upper);
  // Neither of the two folders exists, and the call has to fail, as it does for an empty path
  // below.
  setup_.tempFolder = temp_.Child(L"gone\\deeper");
  EXPECT_FALSE(DownloadAndRunUpdate(setup_, launcher_));
  setup_.tempFolder.clear();
  EXPECT_FALSE(DownloadAndRunUpdate(setup_, launcher_));
  EXPECT_TRUE(launcher_.starts.empty());

  std::wstring path;
  EXPECT_TRUE(GetInstallerPath(L"C:\\f", L"2.1.0-beta", path));
  EXPECT_EQ(path, L"C:\\f\\Verbalynx.2.1.0-beta.exe");
  // None of these may become part of a file name: path separators, a drive colon, a wildcard, a
  // control character, an empty version, and two dots in a row even inside a number. Single dots
  // and a hyphen pass, as 2.1.0-beta shows.
  for (const wchar_t* version : {L"", L"..\\..\\evil", L"2/0", L"c:x", L"2..0", L"a*b", L"1\n"})
    EXPECT_FALSE(GetInstallerPath(L"C:\\f", version, path)) << version;
}

TEST_F(UpdateInstallTest, DeletesTheInstallerFolderWithItsContents) {
  DeleteInstallerFolder(temp_.path());  // none there: nothing happens
  std::wstring folder;
  ASSERT_TRUE(GetInstallerFolder(temp_.path(), folder));
  ASSERT_TRUE(EnsureDirectory(folder));
  ASSERT_TRUE(WriteFileBytes(folder + L"\\Verbalynx.2.0.0.exe", kInstaller));
  DeleteInstallerFolder(temp_.path());
  // FileExists answers for folders too, as the next line needs, so false here means that the
  // folder itself is gone and not just its file.
  EXPECT_FALSE(FileExists(folder));
  EXPECT_TRUE(FileExists(temp_.path()));
}

}  // namespace
