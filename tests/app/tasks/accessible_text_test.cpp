// The text under the mouse pointer, read through accessibility from real
// windows placed under it.
#include <gtest/gtest.h>

#include "app/tasks/task_steps.h"
#include "foundation/settings/options.h"
#include "tests/app/tasks/fake_accessible.h"
#include "tests/support/message_pump.h"

namespace {

using windows::tasks::GetAccessibleTextAtCursor;

class PointerOver {
 public:
  // A top-level control of the class with the pointer over its middle.
  PointerOver(const wchar_t* className, const wchar_t* text, DWORD style) {
    ::GetCursorPos(&saved_);
    // The window spans 200 to 440 across and 200 to 260 down, so its middle is (320, 230), where
    // the pointer goes. Topmost keeps ordinary windows from covering that point.
    window_ =
        ::CreateWindowExW(WS_EX_TOPMOST, className, text, WS_POPUP | WS_VISIBLE | style, 200, 200,
                          240, 60, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowTextW(window_, text);
    ::UpdateWindow(window_);
    // Creation and painting messages are handled before the pointer arrives.
    testing_support::PumpPending();
    ::SetCursorPos(320, 230);
  }
  ~PointerOver() {
    ::DestroyWindow(window_);
    ::SetCursorPos(saved_.x, saved_.y);
  }
  HWND hwnd() const { return window_; }

 private:
  HWND window_ = nullptr;
  // Where the pointer was before the test; the destructor puts it back.
  POINT saved_ = {};
};

class AccessibleTextTest : public ::testing::Test {
 protected:
  // The reader obeys this global switch, so it is on for each test and the defaults return
  // afterwards.
  void SetUp() override { GetOptions().enable_gui_translation = true; }
  void TearDown() override { GetOptions().SetDefaults(); }
};

TEST_F(AccessibleTextTest, ReadsTheNameOfTheControlUnderThePointer) {
  PointerOver button(L"BUTTON", L"Press here", BS_PUSHBUTTON);
  ASSERT_TRUE(button.hwnd());
  std::wstring text;
  ASSERT_TRUE(GetAccessibleTextAtCursor(text));
  EXPECT_EQ(text, L"Press here");

  // The string still holds the text of the first read, so this also shows that a refused read
  // empties it.
  GetOptions().enable_gui_translation = false;
  EXPECT_FALSE(GetAccessibleTextAtCursor(text));
  EXPECT_TRUE(text.empty());
}

TEST_F(AccessibleTextTest, NeverReadsAPasswordField) {
  PointerOver edit(L"EDIT", L"secret", ES_PASSWORD);
  ASSERT_TRUE(edit.hwnd());
  std::wstring text;
  // The result is ignored on purpose: the call may succeed or fail, as long as the password is not
  // in the text.
  GetAccessibleTextAtCursor(text);
  EXPECT_EQ(text.find(L"secret"), std::wstring::npos);
}

// Moves the pointer over a window that a test has made already, and back at the end. Declare it
// after that window, so that the window exists when its messages are pumped.
class PointerAt {
 public:
  PointerAt(int x, int y) {
    ::GetCursorPos(&saved_);
    testing_support::PumpPending();
    ::SetCursorPos(x, y);
  }
  ~PointerAt() { ::SetCursorPos(saved_.x, saved_.y); }

 private:
  POINT saved_ = {};
};

TEST_F(AccessibleTextTest, TakesTheValueWhenTheNameIsEmpty) {
  // An empty name with a value set makes the reader fall back to the value.
  task_testing::FakeAccessibleWindow window(L"", L"typed text", 0);
  ASSERT_TRUE(window.hwnd());
  PointerAt pointer(320, 230);
  std::wstring text;
  ASSERT_TRUE(GetAccessibleTextAtCursor(text));
  EXPECT_EQ(text, L"typed text");
}

TEST_F(AccessibleTextTest, AProtectedObjectIsNeverRead) {
  // Name and value both carry the secret, so neither route can hide a leak.
  task_testing::FakeAccessibleWindow window(L"hunter2", L"hunter2", STATE_SYSTEM_PROTECTED);
  ASSERT_TRUE(window.hwnd());
  PointerAt pointer(320, 230);
  std::wstring text;
  EXPECT_FALSE(GetAccessibleTextAtCursor(text));
  EXPECT_TRUE(text.empty());
  // Zero reads means the object was turned down by its state, not read first and the text dropped
  // later.
  EXPECT_EQ(window.reads(), 0);
}

}  // namespace
