/*
 * Runs the simple button strip in a real hidden parent window and checks its layout, tooltips,
 * click messages and painting. The fixture builds a fresh row of three buttons for each test: a
 * caption, an icon with a tooltip, and an icon alone. Expected sizes come from the same font and
 * DPI helpers, not fixed pixels, so they follow the settings of the machine. What the strip sends
 * is read from the notices its parent records.
 */
#include "ui/controls/buttons_simple_control.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include "foundation/window_messages.h"
#include "host_window.h"
#include "platform/gui/window_util.h"
#include "ui/draw/dpi.h"
#include "ui/draw/draw_util.h"
#include "ui/theme/ui_fonts.h"

namespace {

using controls::ButtonsSimpleControl;
using controls_test::HostWindow;

int CaptionWidth(const std::wstring& text) {
  HDC dc = ::GetDC(nullptr);
  RECT extent{};
  ui::MeasureText(dc, theme::GetDialogFont(), text, extent);
  ::ReleaseDC(nullptr, dc);
  return extent.right - extent.left;
}

class ButtonsSimpleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host.CreateHost(400, 100), nullptr);
    icon = ::LoadIconW(nullptr, IDI_APPLICATION);
    // Added before the window exists: creation starts the row afresh.
    bar.AddButton(9, L"stale", L"", nullptr);
    ASSERT_TRUE(bar.Create(host.hwnd(), RECT{10, 10, 20, 20}, 3));
    EXPECT_EQ(bar.GetButtonCount(), 0);
    bar.AddButton(0, L"English", L"English", nullptr);
    bar.AddButton(1, L"", L"Copy", icon);
    bar.AddButton(2, L"", L"", icon);
    bar.Relayout();
  }
  HostWindow host;
  ButtonsSimpleControl bar;
  HICON icon = nullptr;
  const int pad = ui::ScaleForDpi(6);
  // An icon with padding on both sides: 16 + 2 * 6 = 28 pixels at 96 DPI. An icon-only button is
  // as wide as this.
  const int height = ui::ScaleForDpi(16) + 2 * pad;
};

TEST_F(ButtonsSimpleTest, ButtonsSizeThemselvesAndTheRowFitsTheWindowToThem) {
  const int text = CaptionWidth(L"English") + 2 * pad;
  EXPECT_EQ(bar.FindButton(0)->layoutWidth, text);
  EXPECT_EQ(bar.FindButton(1)->layoutWidth, height);
  RECT window = wingui::GetChildRect(bar.hwnd());
  EXPECT_EQ(window.left, 10) << "resized, not moved";
  // One caption button and two square icon buttons, so the window has grown from the small
  // rectangle it was created with.
  EXPECT_EQ(window.right - window.left, text + 2 * height);
  EXPECT_EQ(window.bottom - window.top, height);

  RECT rect;
  ASSERT_TRUE(bar.GetButtonRect(1, rect));
  EXPECT_EQ(rect.left, text);
  EXPECT_EQ(rect.right, text + height);
  // A button's right edge is exclusive: the pixel at text - 1 is the first button's last, and text
  // already belongs to the second.
  EXPECT_EQ(bar.HitTest(POINT{text - 1, 5})->id, 0);
  EXPECT_EQ(bar.HitTest(POINT{text, 5})->id, 1);
  EXPECT_EQ(bar.HitTest(POINT{text + 2 * height, 5}), nullptr);

  // No Relayout call follows, so changing the caption must by itself resize both button and
  // window.
  bar.SetButtonText(0, L"English and more");
  EXPECT_EQ(bar.FindButton(0)->layoutWidth, CaptionWidth(L"English and more") + 2 * pad);
  window = wingui::GetChildRect(bar.hwnd());
  EXPECT_EQ(window.right - window.left, bar.FindButton(0)->layoutWidth + 2 * height);
}

TEST_F(ButtonsSimpleTest, EveryButtonWithATooltipGetsItsTool) {
  // The row is as wide as its captions, so no caption has room to spare and
  // even a tooltip that repeats its caption is kept.
  EXPECT_EQ(::SendMessageW(bar.toolTipWindow(), TTM_GETTOOLCOUNT, 0, 0), 2);
  for (UINT_PTR id : {0, 1}) {
    TOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = bar.hwnd();
    info.uId = id;
    EXPECT_TRUE(
        ::SendMessageW(bar.toolTipWindow(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)))
        << id;
  }
}

TEST_F(ButtonsSimpleTest, ALeftClickSendsTheRecordAndAPressOffTheButtonSendsNothing) {
  // Three pixels inside the second button.
  const int x = bar.FindButton(0)->layoutWidth + 3;
  controls_test::Click(bar.hwnd(), x, 5);
  auto clicks = host.Take(WM_BUTTON_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].buttonId, 1);

  // Three inputs that must stay silent: a press on the first button released over the second, a
  // right click, and a click on a disabled button. Take has already removed the earlier click, so
  // the final count covers these alone.
  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONDOWN, 3, 5, MK_LBUTTON);
  EXPECT_TRUE(bar.FindButton(0)->HasState(controls::kButtonPressed));
  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONUP, x, 5);
  EXPECT_FALSE(bar.FindButton(0)->HasState(controls::kButtonPressed));
  controls_test::Click(bar.hwnd(), 3, 5, WM_RBUTTONDOWN, WM_RBUTTONUP);
  bar.SetButtonFlags(2, 0, controls::kButtonDisabled);
  controls_test::Click(bar.hwnd(), x + bar.FindButton(1)->layoutWidth, 5);
  EXPECT_EQ(host.Count(WM_BUTTON_CLICKED), 0u);
}

TEST_F(ButtonsSimpleTest, ThePaintAsksTheParentForTheBackgroundFirst) {
  ::ShowWindow(host.hwnd(), SW_SHOWNOACTIVATE);
  // Drops requests recorded while the host was being shown, so the count below belongs to a single
  // repaint.
  host.Clear();
  ::InvalidateRect(bar.hwnd(), nullptr, FALSE);
  ::UpdateWindow(bar.hwnd());
  auto asks = host.Take(WM_PAINT_BACKGROUND);
  ASSERT_EQ(asks.size(), 1u);

  // What the parent paints shows through the bar's translucent shade.
  host.backgroundColor = RGB(255, 255, 255);
  controls_test::Canvas canvas(200, height);
  bar.Paint(canvas.dc(), RECT{0, 0, 200, height});
  // White drops from 255 to about 207 under the shade. An opaque bar would hide the parent's
  // colour, and a missing shade would leave 255.
  const COLORREF shaded = canvas.Pixel(196, height / 2);
  EXPECT_NEAR(GetRValue(shaded), 207, 2);
  EXPECT_NEAR(GetBValue(shaded), 207, 2);
}

}  // namespace
