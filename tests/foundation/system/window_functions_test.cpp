/*
 * Checks window queries and the full screen toggle against real windows that the tests create and
 * that TestWindow destroys at the end of each scope. Expected positions are in screen coordinates
 * and derive from the window rectangles or from the primary monitor, so no screen size is assumed.
 * The toggle test also uses IsFullScreenWindow, which ties the two units together.
 */
#include "foundation/system/window_functions.h"

#include <gtest/gtest.h>

#include "foundation/system/full_screen_toggle.h"
#include "tests/foundation/system/test_window.h"

namespace {

using system_tests::PlainClass;
using system_tests::TestWindow;

RECT PrimaryMonitor() {
  MONITORINFO info = {};
  // GetMonitorInfoW fails unless the structure's size is filled in first.
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcMonitor;
}

RECT WindowRect(HWND window) {
  RECT rect = {};
  ::GetWindowRect(window, &rect);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

TEST(WindowFunctions, ClassNameAndTopmost) {
  TestWindow window(PlainClass(), WS_POPUP, 0, {0, 0, 50, 50});
  std::wstring name;
  ASSERT_TRUE(GetWindowClassName(window.get(), name));
  EXPECT_EQ(L"VerbalynxTest_Plain", name);
  EXPECT_FALSE(GetWindowClassName(nullptr, name));

  EXPECT_FALSE(IsTopmost(window.get()));
  EXPECT_TRUE(SetTopmost(window.get(), true));
  EXPECT_TRUE(IsTopmost(window.get()));
  EXPECT_TRUE(SetTopmost(window.get(), false));
  EXPECT_FALSE(IsTopmost(window.get()));
}

TEST(WindowFunctions, SmallestVisibleWindowUnderPoint) {
  // Topmost keeps other windows on the desktop from covering the tested points, and no-activate
  // leaves the focus where it is.
  TestWindow top(PlainClass(), WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                 {200, 200, 600, 500});
  ASSERT_TRUE(top.get());
  // A panel with a small button inside and a hidden label on top of both.
  TestWindow panel(L"STATIC", WS_CHILD | WS_VISIBLE, 0, {10, 10, 310, 210}, top.get());
  TestWindow button(L"BUTTON", WS_CHILD | WS_VISIBLE, 0, {20, 20, 100, 50}, panel.get());
  TestWindow hidden(L"STATIC", WS_CHILD, 0, {20, 20, 40, 30}, panel.get());
  // A disabled child, which WindowFromPoint passes over, is still found.
  TestWindow disabled(L"BUTTON", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, {200, 150, 260, 190},
                      panel.get());
  ::UpdateWindow(top.get());

  // Window origin 200, panel origin 10, then 25 inside the panel. That point lies in the button
  // and in the hidden label, which is smaller but must be skipped.
  EXPECT_EQ(button.get(), DeepChildWindowFromPoint({200 + 10 + 25, 200 + 10 + 25}));
  // (150, 100) in the panel is outside all of its children, so the panel itself is the answer.
  EXPECT_EQ(panel.get(), DeepChildWindowFromPoint({200 + 10 + 150, 200 + 10 + 100}));
  EXPECT_EQ(disabled.get(), DeepChildWindowFromPoint({200 + 10 + 210, 200 + 10 + 160}));
  // (350, 250) is past the panel's right edge at 310 and its bottom edge at 210, which leaves the
  // top-level window.
  EXPECT_EQ(top.get(), DeepChildWindowFromPoint({200 + 350, 200 + 250}));
}

TEST(WindowFunctions, FullScreenTest) {
  const RECT monitor = PrimaryMonitor();
  const RECT half = {monitor.left, monitor.top, monitor.right / 2, monitor.bottom};
  const RECT larger = {monitor.left - 5, monitor.top - 5, monitor.right + 5, monitor.bottom + 5};
  const struct {
    const char* what;
    DWORD style, exStyle;
    RECT rect;
    bool expected;
  } cases[] = {
      {"borderless over the monitor", WS_POPUP, 0, monitor, true},
      {"larger than the monitor", WS_POPUP, 0, larger, true},
      {"half the monitor", WS_POPUP, 0, half, false},
      {"sizing frame", WS_POPUP | WS_THICKFRAME, 0, monitor, false},
      {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, monitor, false},
      {"tool window", WS_POPUP, WS_EX_TOOLWINDOW, monitor, false},
  };
  for (const auto& c : cases) {
    // These windows are created without WS_VISIBLE, so the expected results also show that a
    // hidden window can count as full screen.
    TestWindow window(PlainClass(), c.style, c.exStyle, c.rect);
    ASSERT_TRUE(window.get());
    // The frame and tool window cases cover the whole monitor too, so their style alone has to
    // rule them out.
    EXPECT_EQ(c.expected, IsFullScreenWindow(window.get())) << c.what;
  }
  EXPECT_FALSE(IsFullScreenWindow(nullptr));
}

TEST(WindowFunctions, FullScreenToggleRestoresFrameAndPlace) {
  TestWindow window(PlainClass(), WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, {50, 60, 350, 260});
  ASSERT_TRUE(window.get());
  const RECT before = WindowRect(window.get());
  const LONG_PTR style = ::GetWindowLongPtrW(window.get(), GWL_STYLE);

  // Declared after the window, so it is destroyed first, while its handle is still valid.
  FullScreenToggle toggle(window.get());
  // Leaving full screen before ever entering it must not move the window to some unset saved
  // place.
  toggle.SetFullScreen(false);
  EXPECT_TRUE(SameRect(before, WindowRect(window.get())));

  toggle.SetFullScreen(true);
  EXPECT_TRUE(toggle.IsFullScreen());
  EXPECT_TRUE(SameRect(PrimaryMonitor(), WindowRect(window.get())));
  // Both the caption and the sizing border have to go, as IsFullScreenWindow rejects a window that
  // keeps a frame.
  EXPECT_EQ(0, ::GetWindowLongPtrW(window.get(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_TRUE(IsFullScreenWindow(window.get()));

  // A second request changes nothing, so the saved place is not overwritten.
  toggle.SetFullScreen(true);
  toggle.SetFullScreen(false);
  EXPECT_FALSE(toggle.IsFullScreen());
  EXPECT_TRUE(SameRect(before, WindowRect(window.get())));
  // The whole style is compared, so a bit lost or added on the way back would show.
  EXPECT_EQ(style, ::GetWindowLongPtrW(window.get(), GWL_STYLE));
}

}  // namespace
