/*
 * Tests the moving two-colour progress bar, first as plain arithmetic and painting, then in its
 * popup and child windows. The sweep holds a position and a direction: each step advances the
 * position by one, and reaching the width resets it and flips the direction, which swaps the two
 * colours. The window tests check placement, styles and activation, and that each paint advances
 * the sweep by one step.
 */
#include "ui/progress/progress_window.h"

#include <gtest/gtest.h>

#include "platform/gui/window.h"
#include "platform/gui/window_util.h"
#include "platform/win/unique_handle.h"

namespace {

using windows::kProgressChild;
using windows::kProgressPopup;
using windows::ProgressWindow;

TEST(ProgressSweepTest, ThirtyPixelBarSweepsEveryThirtyPaintsAndTurns) {
  ui::ProgressSweep sweep;
  // These are 29 steps, one short of the width. The thirtieth wraps the position to 0 and flips
  // the direction in the same call.
  for (int i = 1; i < 30; ++i) sweep.Step(30);
  EXPECT_EQ(sweep.position(), 29);
  EXPECT_FALSE(sweep.direction());
  sweep.Step(30);
  EXPECT_EQ(sweep.position(), 0);
  EXPECT_TRUE(sweep.direction());
  for (int i = 0; i < 30; ++i) sweep.Step(30);
  EXPECT_EQ(sweep.position(), 0);
  EXPECT_FALSE(sweep.direction());
}

// Paints a 30 x 5 bar into a bitmap and reads the colours on both sides of the split.
TEST(ProgressSweepTest, EachSweepFillsFromTheLeftWithTheOtherColour) {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 30, 5);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  const RECT client{0, 0, 30, 5};
  const COLORREF c1 = RGB(10, 20, 30);
  const COLORREF c2 = RGB(200, 150, 100);

  ui::ProgressSweep sweep;
  for (int i = 0; i < 10; ++i) sweep.Step(30);
  sweep.Paint(dc, client, c1, c2);
  // At position 10 the pixels 0 to 9 have the second colour and those from 10 on the first.
  EXPECT_EQ(::GetPixel(dc, 9, 2), c2);
  EXPECT_EQ(::GetPixel(dc, 10, 2), c1);
  EXPECT_EQ(::GetPixel(dc, 29, 4), c1);

  // Twenty steps finish the current sweep and ten more enter the next one, so the split is at the
  // same place with the colours exchanged.
  for (int i = 0; i < 30; ++i) sweep.Step(30);  // the next sweep, again at 10
  ASSERT_TRUE(sweep.direction());
  sweep.Paint(dc, client, c1, c2);
  EXPECT_EQ(::GetPixel(dc, 0, 0), c1);
  EXPECT_EQ(::GetPixel(dc, 9, 2), c1);
  EXPECT_EQ(::GetPixel(dc, 10, 2), c2);

  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

TEST(ProgressWindowTest, PopupSitsBelowThePointerWithoutTakingActivation) {
  // The window the user works in.
  HWND active = ::CreateWindowExW(0, L"Static", L"work", WS_POPUP | WS_VISIBLE, 600, 600, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(active, nullptr);
  ::SetActiveWindow(active);
  // Recorded instead of assumed, since the system may refuse the activation; the popup only has to
  // leave both values as they were.
  HWND activeBefore = ::GetActiveWindow();
  HWND focusBefore = ::GetFocus();

  ::SetCursorPos(200, 300);
  // Read back because the system keeps the pointer within the screen, so it may not be exactly
  // where it was put.
  POINT cursor;
  ASSERT_TRUE(::GetCursorPos(&cursor));
  ProgressWindow<kProgressPopup> bar;
  ASSERT_TRUE(bar.Create());
  HWND hwnd = bar.hwnd();
  ASSERT_NE(hwnd, nullptr);
  // Asking again while it exists changes nothing.
  EXPECT_TRUE(bar.Create());
  EXPECT_EQ(bar.hwnd(), hwnd);

  EXPECT_EQ(wingui::GetStyle(hwnd) & WS_POPUP, static_cast<DWORD>(WS_POPUP));
  const DWORD wanted = WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  EXPECT_EQ(wingui::GetExStyle(hwnd) & wanted, wanted);
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(::GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags));
  // 192 of 255 is about three quarters opaque.
  EXPECT_EQ(alpha, 192);
  EXPECT_NE(flags & LWA_ALPHA, 0u);

  EXPECT_TRUE(::IsWindowVisible(hwnd));
  RECT rect = wingui::GetWindowRect(hwnd);
  EXPECT_EQ(rect.left, cursor.x);
  // The bar sits one pixel below the full cursor height: with the pointer at y 300 and a cursor 32
  // high, its top is 333.
  EXPECT_EQ(rect.top, cursor.y + ::GetSystemMetrics(SM_CYCURSOR) + 1);
  EXPECT_EQ(rect.right - rect.left, 30);
  EXPECT_EQ(rect.bottom - rect.top, 5);
  EXPECT_EQ(::GetActiveWindow(), activeBefore);
  EXPECT_EQ(::GetFocus(), focusBefore);

  // It follows the pointer on its timer.
  ::SetCursorPos(250, 320);
  ::SendMessageW(hwnd, WM_TIMER, windows::kProgressTimer, 0);
  rect = wingui::GetWindowRect(hwnd);
  EXPECT_EQ(rect.left, 250);
  EXPECT_EQ(rect.top, 320 + ::GetSystemMetrics(SM_CYCURSOR) + 1);
  EXPECT_EQ(::GetActiveWindow(), activeBefore);

  EXPECT_TRUE(bar.Destroy());
  ::DestroyWindow(active);
}

TEST(ProgressWindowTest, ChildStripAdvancesOnePixelPerPaint) {
  HWND parent = ::CreateWindowExW(0, L"Static", L"page", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  // Only a visible window paints.
  ::ShowWindow(parent, SW_SHOWNOACTIVATE);
  ProgressWindow<kProgressChild> strip;
  EXPECT_EQ(strip.color1(), static_cast<COLORREF>(0x222222));
  EXPECT_EQ(strip.color2(), RGB(84, 175, 255));
  ASSERT_TRUE(strip.Create(parent, RECT{10, 20, 110, 26}, 77));
  // Unlike the popup, which reports success when asked again, a living strip refuses a second
  // Create and keeps its first id, 77.
  EXPECT_FALSE(strip.Create(parent, RECT{10, 20, 110, 26}, 78));
  HWND hwnd = strip.hwnd();
  const DWORD styles = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  EXPECT_EQ(wingui::GetStyle(hwnd) & styles, styles);
  EXPECT_EQ(::GetDlgCtrlID(hwnd), 77);
  EXPECT_EQ(wingui::GetChildRect(hwnd).right, 110);

  strip.SetColors(RGB(1, 2, 3), RGB(4, 5, 6));
  EXPECT_EQ(strip.color1(), RGB(1, 2, 3));
  EXPECT_EQ(strip.color2(), RGB(4, 5, 6));

  // Showing the strip may already have painted it, so the count starts from the present position
  // and not from zero.
  const int start = strip.sweep().position();
  // UpdateWindow forces the paint at once. Without it the three invalidations would merge into one
  // pending paint and the sweep would not advance by three.
  for (int i = 0; i < 3; ++i) {
    ::InvalidateRect(hwnd, nullptr, FALSE);
    ::UpdateWindow(hwnd);
  }
  EXPECT_EQ(strip.sweep().position(), start + 3);
  // A nonzero answer tells the system that the background is dealt with, so it is not erased
  // before the strip paints over it.
  EXPECT_EQ(::SendMessageW(hwnd, WM_ERASEBKGND, 0, 0), 1);
  ::DestroyWindow(parent);
}

}  // namespace
