/*
 * Runs the clipboard helpers against the real Windows clipboard. Text is written and read back,
 * raw blocks are planted with PutOnClipboard to reach unusual contents, and ClipboardHolder keeps
 * the clipboard busy to provoke failures. The fixture makes sure the owner window exists before a
 * test and empties the clipboard after it, so no test depends on what another one left.
 */
#include "app/capture/clipboard.h"

#include <gtest/gtest.h>

#include "app/capture/clipboard_window.h"
#include "tests/app/capture/capture_fixture.h"

using namespace capture_test;

namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  // The owner window must belong to this thread, as it belongs to the UI
  // thread in the program.
  void SetUp() override { ASSERT_TRUE(GetClipboardWindow().hwnd()); }
  void TearDown() override { EmptyTheClipboard(); }
};

TEST_F(ClipboardTest, TextRoundTripWithLimits) {
  struct Case {
    const wchar_t* text;
    // Zero means no limit: "hello" comes back whole with 0 or 10, and as "hel" with 3.
    size_t max;
    const wchar_t* expected;
  } cases[] = {
      {L"hello", 0, L"hello"}, {L"hello", 3, L"hel"}, {L"hello", 10, L"hello"}, {L"", 0, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(SetClipboardText(c.text));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
    std::wstring text = L"stale";
    EXPECT_TRUE(GetClipboardText(text, c.max));
    EXPECT_EQ(c.expected, text);
  }
}

TEST_F(ClipboardTest, TextEndsAtItsZeroOrIsEmptyInATinyBlock) {
  // The block goes on for 40 bytes after the text, so a reader that went by the block size would
  // return more than "ab".
  std::string padded = TextBytes(L"ab") + std::string(40, 'x');
  ASSERT_TRUE(PutOnClipboard({{CF_UNICODETEXT, padded}}));
  std::wstring text;
  EXPECT_TRUE(GetClipboardText(text, 0));
  EXPECT_EQ(L"ab", text);

  // One byte cannot hold even one wchar_t; the read still succeeds and replaces "stale" with an
  // empty text.
  ASSERT_TRUE(PutOnClipboard({{CF_UNICODETEXT, std::string(1, 'a')}}));
  text = L"stale";
  EXPECT_TRUE(GetClipboardText(text, 0));
  EXPECT_EQ(L"", text);
}

TEST_F(ClipboardTest, NoTextIsAFailure) {
  ASSERT_TRUE(PutOnClipboard({{TestFormat(), "data"}}));
  std::wstring text = L"stale";
  EXPECT_FALSE(GetClipboardText(text, 0));
  EXPECT_EQ(L"", text);
}

TEST_F(ClipboardTest, OpeningFailsWhenOpenAlreadyOrHeldElsewhere) {
  // A flag that is already true makes the call refuse without opening anything.
  bool opened = true;
  EXPECT_FALSE(OpenClipboardRetry(opened));
  EXPECT_EQ(nullptr, ::GetOpenClipboardWindow());

  ASSERT_TRUE(SetClipboardText(L"before"));
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.holding());
    opened = false;
    EXPECT_FALSE(OpenClipboardRetry(opened));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(SetClipboardText(L"after"));
  }
  // Read only after the holder is gone; the refused write must have left the old text.
  EXPECT_EQ(L"before", ReadClipboardText());

  opened = false;
  ASSERT_TRUE(OpenClipboardRetry(opened));
  EXPECT_TRUE(opened);
  EXPECT_EQ(GetClipboardWindow().hwnd(), ::GetOpenClipboardWindow());
  ::CloseClipboard();
}

TEST_F(ClipboardTest, BitmapReplacesTheContents) {
  ASSERT_TRUE(SetClipboardText(L"text"));
  platform::WindowDc screen(nullptr);
  ASSERT_TRUE(SetClipboardBitmap(platform::Bitmap(::CreateCompatibleBitmap(screen.get(), 4, 4))));
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
  std::wstring text;
  EXPECT_FALSE(GetClipboardText(text, 0));

  EXPECT_FALSE(SetClipboardBitmap(platform::Bitmap()));
}

}  // namespace
