// Reading the update server's reply, and the check against a server of the
// test's own.
#include "app/update/update_check.h"

#include <gtest/gtest.h>

#include "app/program_version.h"
#include "app/update/update_server.h"
#include "foundation/text/encoding.h"
#include "tests/support/loopback_server.h"

namespace {

using testing_support::LoopbackServer;
using testing_support::Response;

// Whether a check worked and whether it found a version are separate answers: for "{}" the first
// is true and the second false.
TEST(UpdateReplyTest, TellsAWorkingCheckFromAFailedOne) {
  struct Case {
    const wchar_t* body;
    bool worked;
  };
  const Case cases[] = {
      {L"{}", true},                       // nothing newer
      {L"{\"urls\": \"none\"}", true},     // no list of links either
      {L"{\"urls\": []}", false},          // a list without links
      {L"{\"urls\": [1, \"x\"]}", false},  // no link is an object
      {L"[]", false},
      {L"", false},
      {L"Service Unavailable", false},
      // Every field of the new version is needed, as text.
      {L"{\"urls\": [{\"href\": \"a\"}], \"version\": \"2\", \"date\": \"d\", \"md5\": \"m\"}",
       false},
      {L"{\"urls\": [{\"href\": \"a\"}], \"version\": 2, \"date\": \"d\", \"md5\": \"m\", "
       L"\"changelog\": \"c\"}",
       false},
  };
  for (const Case& c : cases) {
    UpdateInfo info;
    // Old content shows that the parser empties its output whichever way it ends, so a caller
    // never sees a version from an earlier reply.
    info.version = L"stale";
    EXPECT_EQ(ParseUpdateReply(c.body, info), c.worked) << c.body;
    EXPECT_FALSE(info.IsAvailable()) << c.body;
    EXPECT_TRUE(info.version.empty() && info.downloads.empty()) << c.body;
  }
}

TEST(UpdateReplyTest, ReadsLinksTheNewVersionAndOlderReleases) {
  UpdateInfo info;
  // Both lists hold an element that is no object, the 7 and the "x". Leaving these out moves the
  // later entries up, so the "YD" link is found at index 1.
  ASSERT_TRUE(ParseUpdateReply(
      LR"({"urls": [{"href": "https://dl.example.test/v2.exe", "provider": "direct"}, 7,
                    {"provider": "YD"}],
           "version": "2.0.0", "date": "2026-12-01", "md5": "ABC", "changelog": "Fixes",
           "old": [{"version": "1.5.0", "date": "2026-06-01", "changelog": "Older"}, "x",
                   {"version": "1.0.0"}]})",
      info));
  EXPECT_TRUE(info.IsAvailable());
  ASSERT_EQ(info.downloads.size(), 2u) << "the element that is no object is skipped";
  EXPECT_EQ(info.downloads[0].link, L"https://dl.example.test/v2.exe");
  EXPECT_EQ(info.downloads[0].provider, L"direct");
  EXPECT_EQ(info.downloads[1].link, L"") << "a missing member is an empty text";
  EXPECT_EQ(info.downloads[1].provider, L"YD");
  EXPECT_EQ(info.version, L"2.0.0");
  EXPECT_EQ(info.date, L"2026-12-01");
  EXPECT_EQ(info.md5, L"ABC");
  EXPECT_EQ(info.changeLog, L"Fixes");
  ASSERT_EQ(info.olderReleases.size(), 2u);
  EXPECT_EQ(info.olderReleases[0].version, L"1.5.0");
  EXPECT_EQ(info.olderReleases[0].changeLog, L"Older");
  // An older release is kept even when it has only a version, and its missing date becomes an
  // empty text. The new version itself may not lack a field.
  EXPECT_EQ(info.olderReleases[1].version, L"1.0.0");
  EXPECT_EQ(info.olderReleases[1].date, L"");
}

class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    saved_ = GetUpdateServerSettings();
    GetUpdateServerSettings().server = server_.WideHost();
  }
  void TearDown() override {
    // The server settings and the stored update belong to the whole process, so both are put back
    // for the tests that follow.
    GetUpdateServerSettings() = saved_;
    ClearUpdateInfo();
  }
  LoopbackServer server_;
  UpdateServerSettings saved_;
};

TEST_F(UpdateCheckTest, AsksWithTheProgramVersionAndStoresTheNewOne) {
  // The bytes C3 B6 and C3 9F are the UTF-8 forms of two German letters. The literal is split
  // before "er" because a hex escape takes in every hex digit that follows, and the e would become
  // part of 9F.
  server_.Route("/update", Response::Text(200,
                                          "{\"urls\": [{\"href\": \"http://x.test/a.exe\"}], "
                                          "\"version\": \"2.0.0\", \"date\": \"today\", "
                                          "\"md5\": \"00\", \"changelog\": \"Gr\xC3\xB6\xC3\x9F"
                                          "er\"}",
                                          "application/json"));
  ASSERT_TRUE(CheckForUpdates());
  // The running version goes to the server as the v parameter of the query.
  EXPECT_EQ(server_.LastRequest().path, "/update?v=" + ToUtf8(app::kProgramVersion));
  EXPECT_TRUE(IsUpdateAvailable());
  UpdateInfo info = GetUpdateInfo();
  EXPECT_EQ(info.version, L"2.0.0");
  EXPECT_EQ(info.changeLog, L"Gr\u00F6\u00DFer") << "the reply is read as UTF-8";

  // The next check starts from nothing: a failed one leaves no update behind.
  server_.Route("/update", Response::Text(503, "busy"));
  EXPECT_FALSE(CheckForUpdates());
  EXPECT_FALSE(IsUpdateAvailable());
  server_.Route("/update", Response::Text(200, "{}"));
  EXPECT_TRUE(CheckForUpdates()) << "nothing newer is a check that worked";
  EXPECT_FALSE(IsUpdateAvailable());
  // The three checks asked for the same address, and each one reached the server. A cached reply
  // would have hidden the 503 and left the count lower.
  EXPECT_EQ(server_.RequestCount(), 3u) << "never answered from the response cache";
}

}  // namespace
