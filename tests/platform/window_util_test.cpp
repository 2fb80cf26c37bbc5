/*
 * Checks the window helpers on real windows: child position, text, class name, extended styles and
 * centring. The expected numbers follow from the sizes given here and in RecordingWindow, or from
 * the work area of the monitor that the popup is on.
 */
#include "platform/gui/window_util.h"

#include <gtest/gtest.h>

#include "tests/platform/test_windows.h"

namespace {

TEST(WindowUtilTest, ChildRectIsInParentClientCoordinates) {
  platform_tests::RecordingWindow parent;
  ASSERT_NE(parent.CreateTopLevel(), nullptr);
  platform_tests::RecordingWindow child;
  HWND hwnd = child.CreateChild(parent.hwnd(), 10);
  ASSERT_NE(hwnd, nullptr);
  RECT rect = wingui::GetChildRect(hwnd);
  // CreateChild puts the window at 5, 6 with a size of 50 by 20, so its right edge is 5 + 50 = 55
  // and its bottom 6 + 20 = 26.
  EXPECT_EQ(rect.left, 5);
  EXPECT_EQ(rect.top, 6);
  EXPECT_EQ(rect.right, 55);
  EXPECT_EQ(rect.bottom, 26);
  parent.Destroy();
}

TEST(WindowUtilTest, TextsAndStyles) {
  platform_tests::RecordingWindow window;
  HWND hwnd = window.CreateTopLevel();
  EXPECT_TRUE(wingui::SetText(hwnd, L"caption \x00e9"));
  EXPECT_EQ(wingui::GetText(hwnd), L"caption \x00e9");
  // Window class names ignore case; the class was registered with capitals.
  EXPECT_TRUE(wingui::HasClassName(hwnd, L"verbalynxtest_recording"));
  EXPECT_TRUE(wingui::ModifyStyleEx(hwnd, 0, WS_EX_TOOLWINDOW));
  // The bit is already set, so the second call changes nothing and says so with false.
  EXPECT_FALSE(wingui::ModifyStyleEx(hwnd, 0, WS_EX_TOOLWINDOW));
  EXPECT_TRUE(wingui::GetExStyle(hwnd) & WS_EX_TOOLWINDOW);
  window.Destroy();
}

TEST(WindowUtilTest, CenterWindowTreatsAnInvisibleOwnerAsNone) {
  platform_tests::RecordingWindow owner;
  ASSERT_NE(owner.CreateTopLevel(false), nullptr);
  ::SetWindowPos(owner.hwnd(), nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND popup = ::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 200, 100, owner.hwnd(), nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(wingui::CenterWindow(popup));
  MONITORINFO info = {sizeof(info)};
  ::GetMonitorInfoW(::MonitorFromWindow(popup, MONITOR_DEFAULTTONEAREST), &info);
  RECT rect = wingui::GetWindowRect(popup);
  EXPECT_EQ((rect.left + rect.right) / 2, (info.rcWork.left + info.rcWork.right) / 2);
  EXPECT_EQ((rect.top + rect.bottom) / 2, (info.rcWork.top + info.rcWork.bottom) / 2);

  // A visible owner is the centre.
  ::ShowWindow(owner.hwnd(), SW_SHOWNOACTIVATE);
  ::SetWindowPos(owner.hwnd(), nullptr, 300, 300, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(wingui::CenterWindow(popup));
  rect = wingui::GetWindowRect(popup);
  // The owner's centre is 300 + 400 / 2 = 500 across and 300 + 300 / 2 = 450 down. Taking off half
  // of the 200 by 100 popup puts its corner at 400, 400.
  EXPECT_EQ(rect.left, 300 + 200 - 100);
  EXPECT_EQ(rect.top, 300 + 150 - 50);
  ::DestroyWindow(popup);
  owner.Destroy();
}

}  // namespace
