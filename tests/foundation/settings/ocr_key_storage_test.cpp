/*
 * Checks how the user's OCR key passes between Options and its JSON file: protected on saving,
 * accepted protected or clear on loading. The built-in key stays in the program and is not
 * written. Files are read back as raw text as well as through LoadFrom, since a round trip alone
 * would not show a key left in the clear.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/settings/options.h"
#include "foundation/settings/proxy_password.h"
#include "foundation/text/text_file.h"
#include "tests/support/test_paths.h"

namespace {

TEST(OcrKeyStorage, ProtectedAndOlderClearValuesReadBack) {
  const std::wstring key = L"K8123456789abcd";
  const std::wstring stored = EncodeStoredPassword(key);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(std::wstring::npos, stored.find(key));
  EXPECT_EQ(key, DecodeStoredSecret(stored));

  // Older files hold the key as typed, hexadecimal digits or not; the mask
  // of the older password form never applied to it.
  for (const wchar_t* clear : {L"4c97b73a6758cfc", L"0123456789abcdef", L"my key", L""})
    EXPECT_EQ(clear, DecodeStoredSecret(clear)) << clear;
}

TEST(OcrKeyStorage, TheFileHoldsOnlyTheUsersKeyAndThatProtected) {
  testing_support::TempFolder folder;
  const std::wstring path = folder.Child(L"Options.json");
  Options options;
  const std::wstring builtIn = options.ocr_default_api_key;
  // Searching for an empty string succeeds at position 0, so the later check that the text lacks
  // this key needs a real one.
  ASSERT_FALSE(builtIn.empty());
  options.ocr_api_key = L"user-key-123";
  ASSERT_TRUE(options.SaveTo(path));

  std::wstring text;
  ASSERT_TRUE(ReadTextFile(path, text));
  EXPECT_EQ(std::wstring::npos, text.find(L"OcrDefaultApiKey"));
  EXPECT_EQ(std::wstring::npos, text.find(builtIn));
  EXPECT_EQ(std::wstring::npos, text.find(L"user-key-123"));
  // The name must be there, or the check above would also pass for a key that was not saved at
  // all.
  EXPECT_NE(std::wstring::npos, text.find(L"OcrApiKey"));

  Options loaded;
  ASSERT_TRUE(loaded.LoadFrom(path));
  EXPECT_EQ(L"user-key-123", loaded.ocr_api_key);

  // A file that an older program wrote: the key in the clear, and its copy
  // of the built-in key, which must not replace the program's own.
  ASSERT_TRUE(WriteTextFile(
      path, LR"({"Advanced": {"OcrApiKey": "abcdef0123", "OcrDefaultApiKey": "stale"}})"));
  ASSERT_TRUE(loaded.LoadFrom(path));
  // Ten hexadecimal digits could pass for encoded bytes, yet they are read as typed.
  EXPECT_EQ(L"abcdef0123", loaded.ocr_api_key);
  EXPECT_EQ(builtIn, loaded.ocr_default_api_key);
  ASSERT_TRUE(loaded.SaveTo(path));
  ASSERT_TRUE(ReadTextFile(path, text));
  EXPECT_EQ(std::wstring::npos, text.find(L"abcdef0123"));
  EXPECT_EQ(std::wstring::npos, text.find(L"stale"));
}

bool RefuseProtection(const std::string&, ByteArray&) { return false; }

TEST(OcrKeyStorage, AKeyTheSystemCannotProtectKeepsItsStoredForm) {
  testing_support::TempFolder folder;
  const std::wstring path = folder.Child(L"Options.json");
  Options options;
  options.SetDefaults();
  options.ocr_api_key = L"user-key-123";
  ASSERT_TRUE(options.SaveTo(path));

  Options loaded;
  ASSERT_TRUE(loaded.LoadFrom(path));
  SetPasswordProtectorForTesting(&RefuseProtection);
  loaded.ocr_api_key = L"changed-key";
  // The result is held back so that the protector is reset before an ASSERT can leave the test.
  const bool saved = loaded.SaveTo(path);
  SetPasswordProtectorForTesting(nullptr);
  ASSERT_TRUE(saved);
  std::wstring text;
  ASSERT_TRUE(ReadTextFile(path, text));
  EXPECT_EQ(std::wstring::npos, text.find(L"changed-key"));
  ASSERT_TRUE(loaded.LoadFrom(path));
  // The refused change is lost and the earlier key survives.
  EXPECT_EQ(L"user-key-123", loaded.ocr_api_key);
}

}  // namespace
