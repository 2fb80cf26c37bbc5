/*
 * Captures and replaces the selection of a real edit control by simulated keys and the clipboard.
 * The code under test runs through RunWhilePumping while this thread answers the keys, because the
 * edit and the clipboard owner window belong to this thread. SetUp puts known contents on the
 * clipboard, and most tests end by checking that they are back. The remaining tests cover the copy
 * key option, the length limit, trimming, and the cases where no key may be sent.
 */
#include "app/capture/text_capture.h"

#include <gtest/gtest.h>

#include "app/capture/clipboard_window.h"
#include "app/capture/modifier_keys.h"
#include "foundation/settings/options.h"
#include "tests/app/capture/capture_fixture.h"

using namespace capture_test;

namespace {

// The length is given because the bytes contain a zero, at which a plain literal would end after
// two of the four.
const std::string kPreviousBytes("\x01\x02\x00\x03", 4);

class TextCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetClipboardWindow().hwnd());
    savedCopyAction_ = GetOptions().copy_action;
    // Two formats, so that putting back the text alone would not be enough to pass.
    ASSERT_TRUE(
        PutOnClipboard({{CF_UNICODETEXT, TextBytes(L"previous")}, {TestFormat(), kPreviousBytes}}));
  }
  void TearDown() override {
    GetOptions().copy_action = savedCopyAction_;
    // Some tests install a probe or a shorter limit, which would otherwise stay in force for the
    // next test.
    SetModifierKeyWait(nullptr, kModifierWaitLimitMs);
    EmptyTheClipboard();
  }

  static void ExpectPreviousClipboard() {
    EXPECT_EQ(L"previous", ReadClipboardText());
    std::string bytes;
    EXPECT_TRUE(ReadClipboardBytes(TestFormat(), bytes));
    // A global memory block can be larger than what was asked for, so only the leading bytes are
    // compared.
    EXPECT_EQ(kPreviousBytes, bytes.substr(0, kPreviousBytes.size()));
  }

  // Runs the capture as the worker thread does, while this thread's edit
  // answers the keys.
  static bool Capture(std::wstring& text, bool trim) {
    bool captured = false;
    EXPECT_TRUE(RunWhilePumping([&] { captured = CaptureSelectedText(text, trim); }));
    return captured;
  }

  int savedCopyAction_ = 0;
};

TEST_F(TextCaptureTest, CapturesTheSelectionAndPutsTheClipboardBack) {
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(L"hello world");
  // Positions 6 to 11 of "hello world" are "world".
  edit.Select(6, 11);
  std::wstring text;
  EXPECT_TRUE(Capture(text, false));
  EXPECT_EQ(L"world", text);
  ExpectPreviousClipboard();
  EXPECT_EQ(L"hello world", edit.Text());
}

TEST_F(TextCaptureTest, AnEmptyClipboardEndsEmpty) {
  // Replaces the contents from SetUp: a capture that starts with no formats must not leave its own
  // copy behind.
  ASSERT_TRUE(EmptyTheClipboard());
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(L"word");
  edit.Select(0, -1);
  std::wstring text;
  EXPECT_TRUE(Capture(text, false));
  EXPECT_EQ(L"word", text);
  EXPECT_EQ(0, ::CountClipboardFormats());
}

TEST_F(TextCaptureTest, TheCopyKeyFollowsTheOption) {
  struct Case {
    int copyAction;
    WPARAM key;
  } cases[] = {{0, 'C'}, {1, VK_INSERT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copyAction);
    GetOptions().copy_action = c.copyAction;
    FocusedEdit edit;
    ASSERT_TRUE(edit.focused());
    edit.SetText(L"abc");
    edit.Select(0, -1);
    std::wstring text;
    EXPECT_TRUE(Capture(text, false));
    EXPECT_EQ(L"abc", text);
    // Exactly one key with Ctrl may arrive: C for option 0, Insert for option 1.
    EXPECT_EQ(std::vector<WPARAM>{c.key}, edit.ctrl_keys());
  }
}

TEST_F(TextCaptureTest, NothingSelectedGivesNoTextAndTheOldClipboard) {
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(L"hello");
  // Equal ends select nothing, so the copy key yields no text; the capture must fail and also
  // clear "stale".
  edit.Select(2, 2);
  std::wstring text = L"stale";
  EXPECT_FALSE(Capture(text, false));
  EXPECT_EQ(L"", text);
  ExpectPreviousClipboard();
}

TEST_F(TextCaptureTest, LongSelectionsAreCut) {
  std::wstring longText;
  for (int i = 0; i < 40000; ++i) longText += static_cast<wchar_t>(L'a' + i % 26);
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(longText);
  // Makes sure the edit took all 40000 characters, so that a shorter result can only come from the
  // capture.
  ASSERT_EQ(longText.size(), edit.Text().size());
  edit.Select(0, -1);
  std::wstring text;
  EXPECT_TRUE(Capture(text, false));
  // The cut at 32768 characters still counts as a successful capture.
  EXPECT_EQ(longText.substr(0, 32768), text);
  ExpectPreviousClipboard();
}

TEST_F(TextCaptureTest, TrimmingIsOnRequest) {
  struct Case {
    const wchar_t* selection;
    bool trim;
    bool captured;
    const wchar_t* expected;
  } cases[] = {{L"  two words \r\n", true, true, L"two words"},
               {L"  two words \r\n", false, true, L"  two words \r\n"},
               {L" \t\r\n ", true, false, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    FocusedEdit edit(true);
    ASSERT_TRUE(edit.focused());
    edit.SetText(c.selection);
    edit.Select(0, -1);
    std::wstring text;
    EXPECT_EQ(c.captured, Capture(text, c.trim));
    EXPECT_EQ(c.expected, text);
  }
}

// Stands in for a user who lets go of Shift after a few looks; no copy may
// happen before that.
struct HeldShift {
  // The probe is a plain function without a context argument, so its state is static and the test
  // sets it before use.
  static inline int looksLeft = 0;
  static inline DWORD sequence = 0;
  static inline bool copiedTooEarly = false;
  // Each question about Shift uses up one look: with 3 looks it is down three times and then up.
  // Other keys are up throughout. A changed sequence number means that something was put on the
  // clipboard during the wait.
  static bool Probe(int key) {
    if (::GetClipboardSequenceNumber() != sequence) copiedTooEarly = true;
    if (key != VK_SHIFT || looksLeft == 0) return false;
    --looksLeft;
    return true;
  }
  static bool AlwaysDown(int) { return true; }
};

TEST_F(TextCaptureTest, WaitsUntilShiftIsReleased) {
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(L"held");
  edit.Select(0, -1);
  HeldShift::looksLeft = 3;
  // Taken after SetUp has filled the clipboard, so that a later difference comes from the capture.
  HeldShift::sequence = ::GetClipboardSequenceNumber();
  HeldShift::copiedTooEarly = false;
  SetModifierKeyWait(HeldShift::Probe, kModifierWaitLimitMs);
  std::wstring text;
  EXPECT_TRUE(Capture(text, true));
  EXPECT_EQ(L"held", text);
  // Zero shows that the capture really kept asking until Shift was up.
  EXPECT_EQ(0, HeldShift::looksLeft);
  EXPECT_FALSE(HeldShift::copiedTooEarly);
}

TEST_F(TextCaptureTest, AModifierThatStaysDownSendsNothing) {
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(L"stuck");
  edit.Select(0, -1);
  // The key never goes up, so a limit of 20 keeps the test short.
  SetModifierKeyWait(HeldShift::AlwaysDown, 20);
  const DWORD sequence = ::GetClipboardSequenceNumber();
  std::wstring text;
  EXPECT_FALSE(Capture(text, true));
  // Nothing was sent, so the user's clipboard was not even touched.
  EXPECT_EQ(sequence, ::GetClipboardSequenceNumber());
  // Starts as true, so the false below must come from the call itself.
  bool replaced = true;
  ASSERT_TRUE(RunWhilePumping([&] { replaced = ReplaceSelectionText(L"other"); }));
  EXPECT_FALSE(replaced);
  EXPECT_TRUE(edit.ctrl_keys().empty());
  EXPECT_EQ(L"stuck", edit.Text());
  ExpectPreviousClipboard();
}

TEST_F(TextCaptureTest, AClipboardHeldElsewhereSendsNothing) {
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(L"hello world");
  edit.Select(0, 5);
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.holding());
    std::wstring text;
    EXPECT_FALSE(Capture(text, false));
    bool replaced = true;
    ASSERT_TRUE(RunWhilePumping([&] { replaced = ReplaceSelectionText(L"bye"); }));
    EXPECT_FALSE(replaced);
  }
  // A paste sent without the new text on the clipboard would insert the user's old contents, so no
  // key may go out when the clipboard cannot be opened.
  EXPECT_TRUE(edit.ctrl_keys().empty());
  EXPECT_EQ(L"hello world", edit.Text());
  ExpectPreviousClipboard();
}

TEST_F(TextCaptureTest, ReplacesTheSelectionAndPutsTheClipboardBack) {
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(L"hello world");
  edit.Select(6, 11);
  bool replaced = false;
  ASSERT_TRUE(RunWhilePumping([&] { replaced = ReplaceSelectionText(L"monde"); }));
  EXPECT_TRUE(replaced);
  EXPECT_EQ(L"hello monde", edit.Text());
  EXPECT_EQ(std::vector<WPARAM>{'V'}, edit.ctrl_keys());
  ExpectPreviousClipboard();
}

}  // namespace
