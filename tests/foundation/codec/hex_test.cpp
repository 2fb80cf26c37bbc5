/*
 * Converts bytes to hex text and back, and checks what a failed decode leaves behind. For the
 * buffer form, the count passes the capacity in and the number of decoded bytes out.
 */
#include "foundation/codec/hex.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(HexTest, BytesToHexInBothCases) {
  const uint8_t bytes[] = {0x0A, 0xFF, 0x00, 0x9C};
  EXPECT_EQ(BytesToUpperHex(bytes, 2), L"0AFF");
  EXPECT_EQ(BytesToLowerHex(bytes, 2), L"0aff");
  EXPECT_EQ(BytesToLowerHex(ByteArray(bytes, bytes + 4)), L"0aff009c");
  EXPECT_EQ(BytesToUpperHex(bytes, 0), L"");
  std::wstring text;
  EXPECT_TRUE(BytesToUpperHexString(bytes, 4)->GetString(&text));
  EXPECT_EQ(text, L"0AFF009C");
}

TEST(HexTest, HexToBytesWritesOnlyWholeBytes) {
  struct Case {
    const wchar_t* text;
    size_t capacity;
    bool ok;
    ByteArray bytes;
  };
  // Decoding stops at the first fault but keeps the whole bytes before it: "abc" gives AB and
  // fails on the lone c, and "12 34" gives 12 and fails on the blank.
  const Case cases[] = {
      {L"0aFF", 2, true, {0x0A, 0xFF}},
      {L"0aFF", 8, true, {0x0A, 0xFF}},
      {L"abc", 1, false, {0xAB}},
      {L"zz", 1, false, {}},
      {L"0z", 1, false, {}},
      {L"a", 1, false, {}},
      {L"", 4, false, {}},
      {L"00112233", 3, false, {}},
      {L"12 34", 2, false, {0x12}},
  };
  for (const Case& c : cases) {
    uint8_t buffer[8];
    // A marker value that shows any write past the decoded bytes.
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    size_t count = c.capacity;
    EXPECT_EQ(HexToBytes(c.text, buffer, &count), c.ok) << c.text;
    // Leaves out the empty text and the one needing 4 bytes with room for 3; the loop below covers
    // them.
    if (c.text[0] != 0 && c.capacity >= std::wstring(c.text).size() / 2) {
      EXPECT_EQ(ByteArray(buffer, buffer + count), c.bytes) << c.text;
      // Nothing is written beyond the decoded bytes, not even half a byte.
      EXPECT_EQ(buffer[count], 0xEE) << c.text;
    }
  }
  // A refused text writes nothing, and the count says so.
  for (auto [text, capacity] : {std::pair<const wchar_t*, size_t>{L"00112233", 3}, {L"", 4}}) {
    uint8_t buffer[8] = {};
    size_t count = capacity;
    EXPECT_FALSE(HexToBytes(text, buffer, &count)) << text;
    EXPECT_EQ(count, 0u) << text;
  }
  size_t count = 4;
  EXPECT_FALSE(HexToBytes(L"00", nullptr, &count));
  uint8_t one[1];
  EXPECT_FALSE(HexToBytes(L"00", one, nullptr));

  ByteArray bytes;
  EXPECT_TRUE(HexToBytes(L"DEADbeef", bytes));
  EXPECT_EQ(bytes, (ByteArray{0xDE, 0xAD, 0xBE, 0xEF}));
  // The array form replaces the old contents, also on failure.
  EXPECT_FALSE(HexToBytes(L"abc", bytes));
  EXPECT_EQ(bytes, ByteArray{0xAB});
  EXPECT_FALSE(HexToBytes(L"", bytes));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
