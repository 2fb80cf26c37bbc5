/*
 * Checks saving, restoring and clamping of window positions against real top-level windows. Each
 * test creates its own windows, calls the function under test and reads the outcome back from the
 * platform, so no state passes between tests. Expected rectangles follow from the arguments of
 * CreateAt, which are a corner and a size: 40, 50, 300, 200 becomes the rectangle 40, 50, 340,
 * 250.
 */
#include "ui/window/window_placement.h"

#include <gtest/gtest.h>

#include "foundation/system/window_functions.h"
#include "platform/gui/window_util.h"
#include "tests/ui/rect_printing.h"
#include "tests/ui/window/test_top_window.h"

namespace {

using ui_tests::TopWindow;

// For a point outside the desktop the nearest monitor answers, so there is a monitor to ask for
// any point.
RECT WorkAreaAt(POINT point) {
  MONITORINFO info = {};
  // GetMonitorInfoW rejects a structure whose size is not filled in.
  info.cbSize = sizeof(info);
  ::GetMonitorInfoW(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

// The rectangle the window returns to from the minimized or maximized state; it can be read while
// the window is in either.
RECT NormalRect(HWND window) {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  ::GetWindowPlacement(window, &placement);
  return placement.rcNormalPosition;
}

TEST(WindowPlacementTest, RecordIsTheFortyFourBytePlatformRecord) {
  // Three fields of 4 bytes, two points of 8 and a rectangle of 16: 12 + 16 + 16 = 44.
  EXPECT_EQ(sizeof(WINDOWPLACEMENT), 44u);
  TopWindow window;
  ASSERT_NE(window.CreateAt(40, 50, 300, 200), nullptr);
  ::ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  WINDOWPLACEMENT platform = {};
  platform.length = sizeof(platform);
  ASSERT_TRUE(::GetWindowPlacement(window.hwnd(), &platform));

  WINDOWPLACEMENT saved;
  ASSERT_TRUE(SaveWindowPlacement(window.hwnd(), saved));
  EXPECT_EQ(saved.length, 44u);
  // Not topmost: the flags stay as the platform reported them.
  EXPECT_EQ(saved.flags, platform.flags);
  EXPECT_EQ(saved.showCmd, platform.showCmd);
  EXPECT_EQ(saved.rcNormalPosition, (RECT{40, 50, 340, 250}));

  EXPECT_FALSE(SaveWindowPlacement(nullptr, saved));
}

TEST(WindowPlacementTest, TopmostMinimizedWindowComesBackTopmostAndShown) {
  TopWindow window;
  ASSERT_NE(window.CreateAt(60, 70, 320, 210), nullptr);
  ::ShowWindow(window.hwnd(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(SetTopmost(window.hwnd(), true));
  ::ShowWindow(window.hwnd(), SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(::IsIconic(window.hwnd()));

  WINDOWPLACEMENT saved;
  ASSERT_TRUE(SaveWindowPlacement(window.hwnd(), saved));
  // The minimized state is not saved: showCmd becomes SW_SHOW, so a restored window is visible.
  // The topmost state travels as a bit in flags.
  EXPECT_EQ(saved.flags, kPlacementTopmostFlag);
  EXPECT_EQ(saved.showCmd, static_cast<UINT>(SW_SHOW));
  EXPECT_EQ(saved.rcNormalPosition, (RECT{60, 70, 380, 280}));

  // The second window starts at another place and size, so the rectangle found on it afterwards
  // must come from the record.
  TopWindow restored;
  ASSERT_NE(restored.CreateAt(0, 0, 100, 100), nullptr);
  EXPECT_TRUE(RestoreWindowPlacement(restored.hwnd(), &saved));
  EXPECT_TRUE(IsTopmost(restored.hwnd()));
  EXPECT_TRUE(::IsWindowVisible(restored.hwnd()));
  EXPECT_FALSE(::IsIconic(restored.hwnd()));
  EXPECT_EQ(wingui::GetWindowRect(restored.hwnd()), (RECT{60, 70, 380, 280}));
}

TEST(WindowPlacementTest, MaximizedRecordKeepsTheNormalRectangle) {
  TopWindow window;
  ASSERT_NE(window.CreateAt(30, 40, 250, 150), nullptr);
  WINDOWPLACEMENT record = {};
  record.length = sizeof(record);
  record.showCmd = SW_SHOWMAXIMIZED;
  // Differs from the window's own rectangle, so the last check can tell which one survived: the
  // window is maximized, but the record's rectangle is not taken over.
  record.rcNormalPosition = {200, 210, 700, 610};
  EXPECT_TRUE(RestoreWindowPlacement(window.hwnd(), &record));
  EXPECT_TRUE(::IsZoomed(window.hwnd()));
  EXPECT_FALSE(IsTopmost(window.hwnd()));
  EXPECT_EQ(NormalRect(window.hwnd()), (RECT{30, 40, 280, 190}));
}

TEST(WindowPlacementTest, MissingOrMalformedRecordIsNotApplied) {
  TopWindow window;
  ASSERT_NE(window.CreateAt(10, 20, 300, 200), nullptr);
  EXPECT_FALSE(RestoreWindowPlacement(window.hwnd(), nullptr));
  EXPECT_EQ(wingui::GetWindowRect(window.hwnd()), (RECT{10, 20, 310, 220}));

  // An unset setting is all zero; the window is centred in its work area.
  WINDOWPLACEMENT unset = {};
  // Length and showCmd stay zero while the flag and the rectangle are set, so the checks below
  // notice if either is applied.
  unset.flags = kPlacementTopmostFlag;
  unset.rcNormalPosition = {500, 500, 600, 600};
  EXPECT_FALSE(RestoreWindowPlacement(window.hwnd(), &unset));
  EXPECT_FALSE(IsTopmost(window.hwnd()));
  RECT work = WorkAreaAt(POINT{10, 20});
  RECT rect = wingui::GetWindowRect(window.hwnd());
  EXPECT_EQ(rect.right - rect.left, 300);
  // The margins may differ by one pixel because an odd remainder cannot be halved: 1621 spare
  // pixels split into 810 and 811.
  EXPECT_LE(std::abs((rect.left - work.left) - (work.right - rect.right)), 1);
  EXPECT_LE(std::abs((rect.top - work.top) - (work.bottom - rect.bottom)), 1);
}

TEST(WindowPlacementTest, NormalRecordIsApplied) {
  TopWindow window;
  ASSERT_NE(window.CreateAt(10, 20, 300, 200), nullptr);
  WINDOWPLACEMENT record = {};
  record.length = sizeof(record);
  record.showCmd = SW_SHOWNOACTIVATE;
  record.rcNormalPosition = {120, 130, 520, 430};
  EXPECT_TRUE(RestoreWindowPlacement(window.hwnd(), &record));
  EXPECT_TRUE(::IsWindowVisible(window.hwnd()));
  EXPECT_EQ(wingui::GetWindowRect(window.hwnd()), (RECT{120, 130, 520, 430}));
  POINT position;
  ASSERT_TRUE(GetNormalWindowPosition(window.hwnd(), position));
  EXPECT_EQ(position.x, 120);
  EXPECT_EQ(position.y, 130);
}

TEST(WindowPlacementTest, FitToWorkAreaKeepsTheWholeWindowOnTheNearestMonitor) {
  TopWindow window;
  ASSERT_NE(window.CreateAt(0, 0, 200, 100, WS_POPUP), nullptr);
  const RECT work = WorkAreaAt(POINT{0, 0});
  const int workWidth = work.right - work.left;
  const int workHeight = work.bottom - work.top;
  // Each case holds a size, the wanted corner and the corner expected back. In a work area from 0
  // to 1920, a window 200 wide placed at 1870 would end at 2070, so it is pulled back to 1720. A
  // window larger than the area keeps its left or top edge inside and overflows on the far side.
  struct {
    const char* name;
    SIZE size;
    POINT in;
    POINT out;
  } cases[] = {
      {"inside stays",
       {200, 100},
       {work.left + 10, work.top + 20},
       {work.left + 10, work.top + 20}},
      {"beyond the right",
       {200, 100},
       {work.right - 50, work.top + 5},
       {work.right - 200, work.top + 5}},
      {"beyond the bottom",
       {200, 100},
       {work.left + 5, work.bottom - 10},
       {work.left + 5, work.bottom - 100}},
      {"beyond both far edges",
       {200, 100},
       {work.right + 500, work.bottom + 500},
       {work.right - 200, work.bottom - 100}},
      {"before the near edges", {200, 100}, {work.left - 30, work.top - 40}, {work.left, work.top}},
      {"wider than the work area ends at its left",
       {workWidth + 50, 100},
       {work.left + 20, work.top + 5},
       {work.left, work.top + 5}},
      {"taller than the work area ends at its top",
       {200, workHeight + 50},
       {work.left + 5, work.top + 20},
       {work.left + 5, work.top}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetWindowSize(window.hwnd(), c.size.cx, c.size.cy));
    int width = 0, height = 0;
    ASSERT_TRUE(GetWindowSize(window.hwnd(), width, height));
    // The expected corners rely on this exact size, so a size the system adjusted ends the test
    // here rather than looking like a wrong clamp.
    ASSERT_EQ(width, c.size.cx) << c.name;
    ASSERT_EQ(height, c.size.cy) << c.name;
    int x = c.in.x, y = c.in.y;
    // True is expected even where the position does not change, as in the first case.
    EXPECT_TRUE(FitToWorkArea(window.hwnd(), x, y));
    EXPECT_EQ(x, c.out.x) << c.name;
    EXPECT_EQ(y, c.out.y) << c.name;
  }
  int x = 5, y = 6;
  EXPECT_FALSE(FitToWorkArea(nullptr, x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
}

TEST(WindowPlacementTest, MoveWindowClampedMovesWithoutResizingOrActivating) {
  TopWindow active;
  ASSERT_NE(active.CreateAt(0, 0, 100, 100), nullptr);
  ::ShowWindow(active.hwnd(), SW_SHOW);
  ::SetForegroundWindow(active.hwnd());
  // GetActiveWindow covers this thread's windows only, so the comparison holds whether or not the
  // system grants the foreground request.
  HWND before = ::GetActiveWindow();

  TopWindow window;
  ASSERT_NE(window.CreateAt(0, 0, 200, 100, WS_POPUP), nullptr);
  const RECT work = WorkAreaAt(POINT{0, 0});
  // The flags contain neither SWP_NOSIZE nor SWP_NOACTIVATE, so keeping the size and the
  // activation is up to the function itself.
  ASSERT_TRUE(
      MoveWindowClamped(window.hwnd(), work.right, work.top + 30, HWND_TOP, SWP_SHOWWINDOW));
  EXPECT_EQ(wingui::GetWindowRect(window.hwnd()),
            (RECT{work.right - 200, work.top + 30, work.right, work.top + 130}));
  EXPECT_TRUE(::IsWindowVisible(window.hwnd()));
  EXPECT_EQ(::GetActiveWindow(), before);
}

}  // namespace
