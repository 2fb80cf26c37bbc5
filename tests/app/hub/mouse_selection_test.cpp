// Mouse mode on real windows: which presses and releases make a selection.
#include "app/mouse_mode/mouse_selection.h"

#include <gtest/gtest.h>

#include "tests/support/message_pump.h"

namespace {

using windows::MouseEvent;
using windows::MouseSelection;
using windows::MouseSelectionKind;

constexpr wchar_t kClass[] = L"VerbalynxTestSelectionTarget";

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Registers the class once per process; a failure is remembered too, so later calls return null
// and SetUp's assertion stops the test. Topmost keeps ordinary windows from covering the pressed
// points, and without a frame the given rectangle is the whole window.
HWND CreateTarget(int x, int y, int width, int height) {
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    return ::RegisterClassW(&wc) != 0;
  }();
  if (!registered) return nullptr;
  HWND window = ::CreateWindowExW(WS_EX_TOPMOST, kClass, L"", WS_POPUP | WS_VISIBLE, x, y, width,
                                  height, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  testing_support::PumpPending();
  return window;
}

MouseEvent At(int x, int y, DWORD tick) {
  MouseEvent event;
  event.point = {x, y};
  event.tick = tick;
  return event;
}

// Each test gets a new target, spanning x 100 to 399 and y 100 to 299 on the screen, and a new
// selection_, so no pending click carries over.
class MouseSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = CreateTarget(100, 100, 300, 200);
    ASSERT_TRUE(target_);
  }
  void TearDown() override { ::DestroyWindow(target_); }

  // Sends a press and, 20 ms later, its release. Equal points make a click, distant ones a drag;
  // nothing is skipped or excluded, and smart detection is off.
  MouseSelectionKind Click(int x, int y, DWORD tick, int toX, int toY) {
    selection_.Press(At(x, y, tick), nullptr, nullptr);
    return selection_.Release(At(toX, toY, tick + 20), false);
  }

  HWND target_ = nullptr;
  MouseSelection selection_;
};

TEST_F(MouseSelectionTest, DoubleClickOnAWordAndADragAreSelections) {
  EXPECT_EQ(Click(200, 150, 1000, 200, 150), MouseSelectionKind::kNone) << "a first click";
  EXPECT_EQ(selection_.press().window, target_);
  EXPECT_EQ(Click(202, 151, 1100, 202, 151), MouseSelectionKind::kDoubleClick);
  EXPECT_EQ(Click(202, 151, 1200, 202, 151), MouseSelectionKind::kNone)
      << "a third click starts over";

  // A second click 50 pixels away is no double click, but a first one.
  EXPECT_EQ(Click(150, 151, 1300, 150, 151), MouseSelectionKind::kNone);
  EXPECT_EQ(Click(152, 151, 1400, 152, 151), MouseSelectionKind::kDoubleClick);

  // Too late for a double click.
  EXPECT_EQ(Click(200, 150, 2000, 200, 150), MouseSelectionKind::kNone);
  // With a double-click time of 500 ms this press comes at 2600, 600 ms after the one at 2000: the
  // place matches, but the time has run out.
  EXPECT_EQ(Click(200, 150, 2000 + ::GetDoubleClickTime() + 100, 200, 150),
            MouseSelectionKind::kNone);

  EXPECT_EQ(Click(150, 150, 5000, 250, 160), MouseSelectionKind::kDrag);
  // A drag ends a pending click.
  EXPECT_EQ(Click(150, 150, 5100, 150, 150), MouseSelectionKind::kNone);
  EXPECT_EQ(Click(150, 150, 5200, 150, 150), MouseSelectionKind::kDoubleClick);
}

TEST_F(MouseSelectionTest, WindowDragsScrollBarsAndExcludedWindowsAreNoSelection) {
  // The window moves between press and release: its caption was dragged.
  selection_.Press(At(150, 150, 1000), nullptr, nullptr);
  ::SetWindowPos(target_, nullptr, 140, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Pointer and window both moved 40 pixels right, so the pointer kept its place within the
  // window. By screen points alone this would look like a drag.
  EXPECT_EQ(selection_.Release(At(190, 150, 1100), false), MouseSelectionKind::kNone);
  ::SetWindowPos(target_, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // Up and down the vertical scroll-bar band, and along the horizontal one.
  const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
  // The target's right edge is at 400 and its bottom edge at 300. With a bar 17 pixels wide, 17 /
  // 2 gives 8 and barX is 392. The target has no scroll bars of its own, so the position alone
  // must rule these drags out.
  const int barX = 400 - bar / 2;
  EXPECT_EQ(Click(barX, 120, 2000, barX, 280), MouseSelectionKind::kNone);
  const int barY = 300 - ::GetSystemMetrics(SM_CYHSCROLL) / 2;
  EXPECT_EQ(Click(120, barY, 3000, 300, barY), MouseSelectionKind::kNone);
  // The same sideways travel as the case before, but at y 200, clear of both bands.
  EXPECT_EQ(Click(120, 200, 4000, 300, 200), MouseSelectionKind::kDrag) << "inside";

  // Released outside the window.
  EXPECT_EQ(Click(150, 150, 5000, 600, 150), MouseSelectionKind::kNone);

  // The window to skip (the screen capture) and excluded windows.
  selection_.Press(At(150, 150, 6000), target_, nullptr);
  EXPECT_EQ(selection_.Release(At(250, 150, 6100), false), MouseSelectionKind::kNone);
  HWND asked = nullptr;
  selection_.Press(At(150, 150, 7000), nullptr, [&](HWND window) {
    asked = window;
    return true;
  });
  // Press calls the filter itself, with the window under the point, before it returns; the answer
  // true then makes the release give kNone.
  EXPECT_EQ(asked, target_);
  EXPECT_EQ(selection_.Release(At(250, 150, 7100), false), MouseSelectionKind::kNone);

  // Gone before the release.
  selection_.Press(At(150, 150, 8000), nullptr, nullptr);
  ::DestroyWindow(target_);
  // The press was made on a window that no longer exists. TearDown calls DestroyWindow on the same
  // dead handle again and ignores the failure.
  EXPECT_EQ(selection_.Release(At(250, 150, 8100), false), MouseSelectionKind::kNone);
}

TEST_F(MouseSelectionTest, SmartDetectionWantsTheFocusInThePressedWindow) {
  HWND distant = CreateTarget(700, 500, 100, 100);
  ASSERT_TRUE(distant);
  ::SetForegroundWindow(distant);
  ::SetFocus(distant);
  testing_support::PumpPending();
  selection_.Press(At(150, 150, 1000), nullptr, nullptr);
  EXPECT_EQ(selection_.Release(At(250, 150, 1100), true), MouseSelectionKind::kNone)
      << "the focus is in a window elsewhere";
  ::DestroyWindow(distant);

  ::SetForegroundWindow(target_);
  ::SetFocus(target_);
  testing_support::PumpPending();
  // Windows may refuse SetForegroundWindow, and without the focus the last check means nothing, so
  // it is skipped rather than failed. The check with the distant window has already run.
  if (::GetForegroundWindow() != target_) GTEST_SKIP() << "the desktop gives no foreground";
  selection_.Press(At(150, 150, 2000), nullptr, nullptr);
  EXPECT_EQ(selection_.Release(At(250, 150, 2100), true), MouseSelectionKind::kDrag);
}

// Raw input reports the physical button, so the swap has to be applied here: 513 is the press and
// 514 the release of whichever button is primary. The other button and the wheel give 0.
TEST(RawButtonToMessageTest, ThePrimaryButtonFollowsTheSwap) {
  EXPECT_EQ(windows::RawButtonToMessage(RI_MOUSE_LEFT_BUTTON_DOWN, false), 513u);
  EXPECT_EQ(windows::RawButtonToMessage(RI_MOUSE_LEFT_BUTTON_UP, false), 514u);
  EXPECT_EQ(windows::RawButtonToMessage(RI_MOUSE_RIGHT_BUTTON_DOWN, false), 0u);
  EXPECT_EQ(windows::RawButtonToMessage(RI_MOUSE_RIGHT_BUTTON_DOWN, true), 513u);
  EXPECT_EQ(windows::RawButtonToMessage(RI_MOUSE_RIGHT_BUTTON_UP, true), 514u);
  EXPECT_EQ(windows::RawButtonToMessage(RI_MOUSE_LEFT_BUTTON_DOWN, true), 0u);
  EXPECT_EQ(windows::RawButtonToMessage(RI_MOUSE_WHEEL, false), 0u);
}

}  // namespace
