/*
 * Checks text conversion between wide strings, UTF-8 and code pages, and the helpers that split,
 * join, compare and lower-case text. Expected values are spelled as escapes or bytes, so they do
 * not depend on the encoding of the source. Comparison and casing follow the invariant locale,
 * which keeps results the same whatever language the user has set.
 */
#include "foundation/text/string_util.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/text/encoding.h"

namespace {

TEST(EncodingTest, ConvertsBetweenWideUtf8AndCodePages) {
  // The four characters take one, two, three and four bytes in UTF-8, ten in all; the last is a
  // surrogate pair in the wide string.
  const std::wstring text = L"a\u00E9\u4E2D\U0001F600";
  std::string utf8;
  ASSERT_TRUE(WideToUtf8(text, utf8));
  EXPECT_EQ(utf8, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(ToUtf8(text), utf8);
  std::wstring back;
  ASSERT_TRUE(Utf8ToWide(utf8, back));
  EXPECT_EQ(back, text);

  std::wstring cyrillic;
  ASSERT_TRUE(MultiByteToWide("\xCF\xF0\xE8", 3, 1251, cyrillic));
  EXPECT_EQ(cyrillic, L"\u041F\u0440\u0438");

  // Empty input converts to empty output, even from a null pointer.
  utf8 = "x";
  // Filled beforehand, so the checks prove that the output is cleared.
  back = L"x";
  EXPECT_TRUE(WideToUtf8(nullptr, 0, utf8));
  EXPECT_TRUE(Utf8ToWide(nullptr, 0, back));
  EXPECT_TRUE(utf8.empty());
  EXPECT_TRUE(back.empty());

  // Invalid UTF-8 is replaced, not rejected.
  ASSERT_TRUE(
      Utf8ToWide("a\xFF"
                 "b",
                 3, back));
  // Only the neighbours of the bad byte are checked, not what replaces it.
  EXPECT_EQ(back.front(), L'a');
  EXPECT_EQ(back.back(), L'b');
}

// The delimiters are a set of single characters, not one separator text. Splitting drops empty
// parts while joining keeps them, so the two are not exact inverses.
TEST(StringUtilTest, SplitsAndJoins) {
  struct Case {
    const wchar_t* text;
    const wchar_t* delimiters;
    std::vector<std::wstring> parts;
  };
  const Case cases[] = {
      {L";a;;b;", L";", {L"a", L"b"}},
      {L"", L";", {}},
      {L";;;", L";", {}},
      {L"one", L";", {L"one"}},
      {L"a,b;c", L",;", {L"a", L"b", L"c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitString(c.text, c.delimiters), c.parts) << c.text;

  EXPECT_EQ(JoinStrings({}, L", "), L"");
  EXPECT_EQ(JoinStrings({L"a"}, L", "), L"a");
  EXPECT_EQ(JoinStrings({L"a", L"", L"b"}, L", "), L"a, , b");
}

TEST(StringUtilTest, EqualsIgnoringLineBreaks) {
  EXPECT_TRUE(EqualsIgnoringLineBreaks(L"a\r\nb", L"ab"));
  // Both sides reduce to "ab": carriage returns and line feeds are skipped singly and anywhere in
  // either text.
  EXPECT_TRUE(EqualsIgnoringLineBreaks(L"\na\rb\n", L"a\n\nb"));
  EXPECT_FALSE(EqualsIgnoringLineBreaks(L"a\r\nb", L"abc"));
  EXPECT_FALSE(EqualsIgnoringLineBreaks(L"ab", L"a b"));
  // Null equals nothing, not even an empty text.
  EXPECT_FALSE(EqualsIgnoringLineBreaks(nullptr, L""));
  EXPECT_FALSE(EqualsIgnoringLineBreaks(L"", nullptr));
}

TEST(StringUtilTest, ComparesWithTheInvariantLocale) {
  const std::wstring plain = L"cafe", accented = L"caf\u00E9";
  // Without flags an accent makes no difference, yet case does, as the StartsWithText checks below
  // show.
  EXPECT_EQ(CompareTextPrefix(plain.data(), plain.size(), accented.data(), accented.size()), 0);
  const std::wstring a = L"apple", b = L"Banana";
  // A comparison by character code would put "B" (0x42) before "a" (0x61) and give the opposite
  // sign.
  EXPECT_EQ(CompareTextPrefix(a.data(), a.size(), b.data(), b.size(), NORM_IGNORECASE), -1);
  EXPECT_EQ(CompareTextPrefix(b.data(), b.size(), a.data(), a.size(), NORM_IGNORECASE), 1);
  // Each text is compared whole: a prefix is not equal to the longer text.
  EXPECT_EQ(CompareTextPrefix(a.data(), 3, a.data(), a.size()), -1);

  EXPECT_TRUE(StartsWithText(L"Hello world", L"hello", NORM_IGNORECASE));
  EXPECT_FALSE(StartsWithText(L"Hello world", L"hello"));
  // A text shorter than the prefix cannot start with it.
  EXPECT_FALSE(StartsWithText(L"He", L"Hello"));
  EXPECT_TRUE(StartsWithText(L"abc", L""));
}

TEST(StringUtilTest, LowerCasesInvariantly) {
  std::wstring lower;
  // The plain "I" becomes "i" here, where Turkish casing rules would give a dotless letter.
  ASSERT_TRUE(ToLowerInvariant(L"AbC \u00C0\u0416I", lower));
  EXPECT_EQ(lower, L"abc \u00E0\u0436i");
  const char utf8[] = "\xC3\x80Z";
  // Three bytes without the terminator: two for the accented letter and one for "Z", giving two
  // wide characters.
  ASSERT_TRUE(ToLowerInvariant(utf8, 3, lower));
  EXPECT_EQ(lower, L"\u00E0z");
  // The explicit length is needed, as a string built from the literal alone would end at the zero.
  EXPECT_EQ(StringToBytes(std::string("a\0b", 3)), (ByteArray{'a', 0, 'b'}));
}

}  // namespace
