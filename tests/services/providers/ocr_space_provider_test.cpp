/*
 * Checks text recognition through an online service, with a loopback server giving the answers. A
 * test sets the reply, runs a small bitmap through RunOcr and then looks at the provider's result
 * text and at the multipart form that the server recorded. The API keys live in the process-wide
 * options, so the fixture saves them before a test and puts them back after it. The last tests
 * need no server and cover the default key, the language table and the provider's creation and
 * deletion.
 */
#include "services/providers/ocr_space_provider.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "foundation/system/gdiplus.h"
#include "foundation/text/encoding.h"
#include "tests/services/providers/provider_test_util.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::MultipartPart;
using testing_support::Response;

// The temporary folder of the process points at a scratch folder while the
// test runs, so that what the upload leaves behind can be seen.
class ScopedTempFolder {
 public:
  // Windows looks at TMP first when asked for the temporary path, so changing it is enough. A
  // length of 0 is taken as no such variable, which the destructor needs to know.
  ScopedTempFolder() {
    wchar_t saved[MAX_PATH] = {};
    hadTmp_ = ::GetEnvironmentVariableW(L"TMP", saved, MAX_PATH) > 0;
    saved_ = saved;
    ::SetEnvironmentVariableW(L"TMP", folder_.path().c_str());
  }
  // A null value removes the variable again. This body runs before folder_ is destroyed, so TMP no
  // longer names the folder by then.
  ~ScopedTempFolder() { ::SetEnvironmentVariableW(L"TMP", hadTmp_ ? saved_.c_str() : nullptr); }
  size_t FileCount() const {
    size_t count = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(folder_.Child(L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
      // Skipping directories also leaves out the "." and ".." entries that the search returns.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return count;
  }

 private:
  testing_support::TempFolder folder_;
  std::wstring saved_;
  bool hadTmp_ = false;
};

std::string Field(const std::vector<MultipartPart>& parts, const std::string& name) {
  for (const MultipartPart& part : parts)
    if (part.name == name) return part.data;
  // A marker instead of an empty string, so that a field that was not sent differs from one sent
  // empty.
  return "<missing>";
}

class OcrSpaceProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GDI+ has to be up before a bitmap can be turned into a PNG.
    ASSERT_TRUE(GetGdiplusSession().ok());
    ASSERT_TRUE(server_.Start());
    endpoints_ = std::make_unique<provider_testing::EndpointsOnServer>(server_);
    savedKey_ = GetOptions().ocr_api_key;
    savedDefaultKey_ = GetOptions().ocr_default_api_key;
    HDC screen = ::GetDC(nullptr);
    // The bitmap does not need the screen's device context once it is made, so that is released at
    // once.
    bitmap_ = ::CreateCompatibleBitmap(screen, 16, 8);
    ::ReleaseDC(nullptr, screen);
    ASSERT_NE(nullptr, bitmap_);
  }
  void TearDown() override {
    ::DeleteObject(bitmap_);
    GetOptions().ocr_api_key = savedKey_;
    GetOptions().ocr_default_api_key = savedDefaultKey_;
    endpoints_.reset();
  }

  void Reply(const std::string& body, int status = 200) {
    server_.Route("/parse/image", Response::Text(status, body, "application/json"));
  }
  std::vector<MultipartPart> LastParts() {
    std::vector<MultipartPart> parts;
    EXPECT_TRUE(testing_support::ParseMultipart(server_.LastRequest(), parts));
    return parts;
  }

  testing_support::LoopbackServer server_;
  std::unique_ptr<provider_testing::EndpointsOnServer> endpoints_;
  common::OcrSpaceProvider provider_;
  std::wstring savedKey_;
  std::wstring savedDefaultKey_;
  HBITMAP bitmap_ = nullptr;
};

TEST_F(OcrSpaceProviderTest, UploadsThePngWithTheFormAndTrimsTheText) {
  // Blanks and line breaks go from both ends of the text, while the break between the two words
  // stays.
  Reply(R"({"ParsedResults":[{"ParsedText":"  Hello\r\nworld \r\n","ErrorMessage":""}],)"
        R"("OCRExitCode":1})");
  ScopedTempFolder temp;
  // Without a key of the user's own the default key is sent, as checked below.
  GetOptions().ocr_api_key.clear();
  ASSERT_TRUE(common::RunOcr(&provider_, bitmap_, 46));
  EXPECT_EQ(L"Hello\r\nworld", provider_.resultText());
  EXPECT_EQ(0u, temp.FileCount());

  const auto parts = LastParts();
  EXPECT_EQ("/parse/image", server_.LastRequest().path);
  EXPECT_EQ(ToUtf8(GetOptions().ocr_default_api_key), Field(parts, "apikey"));
  EXPECT_EQ("rus", Field(parts, "language"));
  EXPECT_EQ("PNG", Field(parts, "filetype"));
  EXPECT_EQ("true", Field(parts, "scale"));
  const std::string image = Field(parts, "file");
  // These four bytes open every PNG file, so the upload holds the encoded image and not raw bitmap
  // data.
  EXPECT_EQ("\x89PNG", image.substr(0, 4));
}

TEST_F(OcrSpaceProviderTest, TheUsersKeyAndTheLanguageCodeAreSent) {
  Reply(R"({"ParsedResults":[{"ParsedText":"x"}]})");
  struct Case {
    const wchar_t* key;
    LanguageId language;
    // Empty stands for the default key, which the loop reads from the options.
    std::string sentKey;
    // Ids 18 and 1 are not among the offered languages and fall back to "eng".
    std::string sentLanguage;
  } cases[] = {
      {L"0123456789abcde", 18, "0123456789abcde", "eng"},
      {L"", 5, "", "ara"},
      {L"mine", 54, "mine", "tur"},
      {L"mine", 1, "mine", "eng"},
  };
  for (const Case& c : cases) {
    GetOptions().ocr_api_key = c.key;
    ASSERT_TRUE(common::RunOcr(&provider_, bitmap_, c.language));
    const auto parts = LastParts();
    const std::string expectedKey =
        c.sentKey.empty() ? ToUtf8(GetOptions().ocr_default_api_key) : c.sentKey;
    EXPECT_EQ(expectedKey, Field(parts, "apikey"));
    EXPECT_EQ(c.sentLanguage, Field(parts, "language"));
  }
}

TEST_F(OcrSpaceProviderTest, FailuresEndWithAMessageAndNoFilesLeft) {
  // The message comes from the first result if it has one, else from the top of the reply, else it
  // is the fixed text. An error message given as an array is not read, and status 500 discards
  // even a reply that holds text.
  struct Case {
    std::string reply;
    int status;
    std::wstring text;
  } cases[] = {
      {R"({"ParsedResults":[{"ParsedText":"","ErrorMessage":"Page unreadable"}]})", 200,
       L"Page unreadable"},
      {R"({"ParsedResults":[{"ParsedText":"","ErrorMessage":""}]})", 200, L"No data returned."},
      {R"({"ParsedResults":[],"ErrorMessage":"Key invalid"})", 200, L"Key invalid"},
      {R"({"ErrorMessage":["Key invalid"]})", 200, L"No data returned."},
      {R"(["not an object"])", 200, L"No data returned."},
      {R"({"ParsedResults":[{"ParsedText":"lost"}]})", 500, L"No data returned."},
  };
  // One folder spans all the cases, so the count at the end covers the files of each failed
  // upload.
  ScopedTempFolder temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    Reply(c.reply, c.status);
    EXPECT_FALSE(common::RunOcr(&provider_, bitmap_, 17));
    EXPECT_EQ(c.text, provider_.resultText());
  }
  EXPECT_EQ(0u, temp.FileCount());
}

TEST_F(OcrSpaceProviderTest, WithoutNetworkNothingIsSent) {
  Reply(R"({"ParsedResults":[{"ParsedText":"x"}]})");
  // The fixture's set-up switches the network on, so this has to come after it. A good reply is in
  // place, so the failure can come from the check alone.
  provider_testing::EndpointsOnServer::SetOnline(false);
  EXPECT_FALSE(common::RunOcr(&provider_, bitmap_, 17));
  EXPECT_EQ(L"No data returned.", provider_.resultText());
  EXPECT_EQ(0u, server_.RequestCount());
}

TEST(OcrKeyTest, TheDefaultKeyIsASettingOfFifteenHexDigits) {
  // A fresh object rather than the shared options, so the built-in value is tested whatever the
  // other tests have set.
  Options options;
  const std::wstring& key = options.ocr_default_api_key;
  ASSERT_EQ(15u, key.size());
  EXPECT_EQ(std::wstring::npos, key.find_first_not_of(L"0123456789abcdef")) << key;
}

TEST(OcrLanguagesTest, OffersTheTwentyFourLanguagesInTableOrder) {
  common::OcrSpaceProvider provider;
  // Id 99 must be gone afterwards: the call replaces what the list held.
  std::vector<LanguageId> languages{99};
  provider.GetSupportedLanguages(languages);
  ASSERT_EQ(24u, languages.size());
  EXPECT_EQ(5, languages.front());
  EXPECT_EQ(17, languages[8]);
  EXPECT_EQ(54, languages.back());
  // Only English itself is sent as "eng" among the offered ones.
  for (LanguageId id : languages)
    EXPECT_EQ(id == 17, std::wstring(L"eng") == common::OcrSpaceProvider::LanguageCode(id)) << id;
}

TEST(OcrProviderLifetimeTest, CreateGetDelete) {
  common::CreateOcrProvider();
  EXPECT_NE(nullptr, common::GetOcrProvider());
  common::DeleteOcrProvider();
  EXPECT_EQ(nullptr, common::GetOcrProvider());
  // A missing provider gives false before the equally missing bitmap matters.
  EXPECT_FALSE(common::RunOcr(nullptr, nullptr, 17));
}

}  // namespace
