/*
 * Checks that a window reports the cursor entering once and leaving once. The tests move the real
 * cursor and send WM_SETCURSOR themselves; the start notice is posted, so it must be pumped before
 * it is counted. Leaving is noticed by a repeated check in the mix-in, which needs messages to
 * run, so the tests pump until the notice comes or for a fixed time to show that none does.
 */
#include "ui/window/window_hover.h"

#include <gtest/gtest.h>

#include "platform/gui/mixin.h"
#include "tests/support/message_pump.h"
#include "tests/ui/window/test_top_window.h"

namespace {

using testing_support::PumpUntil;
using ui_tests::PumpFor;

class HoverTestWindow : public ui_tests::TopWindow, public ui::WindowHover<HoverTestWindow> {
 public:
  WPARAM startWparam = 0;
  LPARAM startLparam = 0;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (wingui::ChainMixins<ui::WindowHover<HoverTestWindow>>(*this, msg, wparam, lparam, result))
      return true;
    // Keeps the parameters of the start notice, which repeat those of the WM_SETCURSOR message
    // that caused it.
    if (msg == WM_HOVER_START) {
      startWparam = wparam;
      startLparam = lparam;
    }
    return TopWindow::ProcessMessage(msg, wparam, lparam, result);
  }
};

constexpr RECT kWindowRect{100, 100, 300, 200};
const POINT kInside{150, 150};
const POINT kOutside{600, 600};

class WindowHoverTest : public ::testing::Test {
 protected:
  // The cursor is parked outside before the window appears, so that hovering cannot begin by
  // itself. Messages from creation and showing are then pumped and dropped, and each test counts
  // from zero.
  void SetUp() override {
    ::SetCursorPos(kOutside.x, kOutside.y);
    ASSERT_NE(
        window.CreateAt(kWindowRect.left, kWindowRect.top, kWindowRect.right - kWindowRect.left,
                        kWindowRect.bottom - kWindowRect.top, WS_POPUP),
        nullptr);
    ::ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
    testing_support::PumpPending();
    window.messages.clear();
  }
  // Both steps are needed: the message starts the hover, and the cursor must really be inside or
  // the leave check would end it.
  void Enter() {
    ::SetCursorPos(kInside.x, kInside.y);
    ::SendMessageW(window.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.hwnd()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
  size_t Leaves() const { return window.Count(WM_MOUSELEAVE); }

  HoverTestWindow window;
};

TEST_F(WindowHoverTest, EnteringPostsOneStartAndLeavingOneMouseLeave) {
  Enter();
  EXPECT_TRUE(window.IsHovering());
  // Further cursor messages while hovering start nothing new.
  ::SendMessageW(window.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.hwnd()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  testing_support::PumpPending();
  EXPECT_EQ(window.Count(WM_HOVER_START), 1u);
  EXPECT_EQ(window.startWparam, reinterpret_cast<WPARAM>(window.hwnd()));
  EXPECT_EQ(window.startLparam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // The window's own handler sees the cursor messages too.
  EXPECT_GE(window.Count(WM_SETCURSOR), 2u);

  // While the cursor stays over the window the leave check keeps quiet.
  PumpFor(350);
  EXPECT_EQ(Leaves(), 0u);
  EXPECT_TRUE(window.IsHovering());

  ::SetCursorPos(kOutside.x, kOutside.y);
  ASSERT_TRUE(PumpUntil([&] { return Leaves() > 0; }));
  EXPECT_FALSE(window.IsHovering());
  // The check stopped itself: no second notice.
  PumpFor(350);
  EXPECT_EQ(Leaves(), 1u);

  // Coming back starts over.
  Enter();
  testing_support::PumpPending();
  EXPECT_EQ(window.Count(WM_HOVER_START), 2u);
}

TEST_F(WindowHoverTest, SizingOrMovingCountsAsHoveringUntilItEnds) {
  ::SendMessageW(window.hwnd(), WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_TRUE(window.IsHovering());
  // The window already counts as hovering, so entering during the move posts no start notice.
  Enter();
  testing_support::PumpPending();
  EXPECT_EQ(window.Count(WM_HOVER_START), 0u);

  ::SetCursorPos(kOutside.x, kOutside.y);
  ::SendMessageW(window.hwnd(), WM_EXITSIZEMOVE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return Leaves() > 0; }));
  EXPECT_FALSE(window.IsHovering());
}

// Sets both the sizing and the hovering state first, so a flag left over from either would keep
// IsHovering true.
TEST_F(WindowHoverTest, DestroyClearsTheFlags) {
  ::SendMessageW(window.hwnd(), WM_ENTERSIZEMOVE, 0, 0);
  Enter();
  ASSERT_TRUE(window.IsHovering());
  window.Destroy();
  EXPECT_FALSE(window.IsHovering());
}

}  // namespace
