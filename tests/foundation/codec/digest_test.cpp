/*
 * Checks MD5 digests against published values, the empty text included, and that two random
 * numbers in a row differ.
 */
#include "foundation/codec/digest.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/codec/hex.h"

namespace {

TEST(DigestTest, Md5OfKnownTexts) {
  struct Case {
    std::string text;
    const wchar_t* md5;
  };
  const Case cases[] = {
      {"", L"d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", L"900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", L"9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const Case& c : cases) {
    ByteArray digest;
    ASSERT_TRUE(Md5Digest(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), digest))
        << c.text;
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(BytesToLowerHex(digest), c.md5) << c.text;
  }
}

TEST(DigestTest, RandomNumbersVary) {
  const uint64_t first = RandomUInt64();
  const uint64_t second = RandomUInt64();
  EXPECT_NE(first, second);
  // A 32-bit tick count would leave the upper half zero; a random value does so about once in 4
  // billion runs.
  EXPECT_NE(first >> 32, 0u);  // from the provider, not the tick count
}

}  // namespace
