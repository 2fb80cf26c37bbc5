/*
 * Drives the common popup base through a small subclass and checks its styles, placement, hover,
 * auto-hide and pinning, then the popup's point near the cursor and its colours. The popup reports
 * to a request window, whose idle flag decides whether a timer tick may close it, while a separate
 * foreground window shows that the popup never takes activation in these tests. Most steps send
 * the window messages directly instead of waiting for real timers. The real pointer still counts,
 * because closing depends on where it stands.
 */
#include "app/windows/popup/window_popup_base.h"

#include <gtest/gtest.h>

#include "app/windows/popup/popup_colors.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "tests/app/windows/test_request_window.h"
#include "tests/support/message_pump.h"
#include "ui/draw/dpi.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/color_theme_file.h"
#include "ui/window/window_placement.h"

namespace {

using app_windows_tests::GetAlpha;
using app_windows_tests::PrimaryWorkArea;
using app_windows_tests::TimerWasRunning;
using windows::kAutoHideTimer;
using windows::WindowPopupBase;

// Counts the hover callbacks, so a test can tell one call from none or from a repeated one.
class TestPopup : public WindowPopupBase {
 public:
  int hoverStarts = 0;
  int hoverEnds = 0;

 protected:
  void OnHoverStart() override { ++hoverStarts; }
  void OnHoverEnd() override { ++hoverEnds; }
};

constexpr int kWidth = 200;
constexpr int kHeight = 100;
// Below 255, so the resting alpha differs from the opaque one used during a hover.
constexpr BYTE kTransparency = 200;
// Where the pointer rests while no test wants it over the popup: clear of
// every place the tests show the popup at.
constexpr POINT kAway{5, 500};

class WindowPopupBaseTest : public ::testing::Test {
 protected:
  // The pointer is moved away before the popup exists, so that it can't start a hover by resting
  // there. The request window comes before the popup, which needs its handle, and the size is set
  // last because it needs the popup's window.
  void SetUp() override {
    GetOptions().transparency = kTransparency;
    ::SetCursorPos(kAway.x, kAway.y);
    ASSERT_NE(request.Create(), nullptr);
    foreground = app_windows_tests::SharedForegroundWindow();
    ASSERT_NE(foreground, nullptr);
    ASSERT_TRUE(popup.Create(request.hwnd()));
    ASSERT_TRUE(SetWindowSize(popup.hwnd(), kWidth, kHeight));
  }

  RECT PopupRect() const { return wingui::GetWindowRect(popup.hwnd()); }
  // Sends the timer message straight to the popup, so a test need not wait for the delay and the
  // tick arrives even if no timer runs.
  void Tick() { ::SendMessageW(popup.hwnd(), WM_TIMER, kAutoHideTimer, 0); }

  app_windows_tests::RequestWindow request;
  HWND foreground = nullptr;
  TestPopup popup;
};

TEST_F(WindowPopupBaseTest, CreatesAHiddenTopmostLayeredToolWindowWithoutOwner) {
  EXPECT_FALSE(::IsWindowVisible(popup.hwnd()));
  EXPECT_EQ(::GetWindow(popup.hwnd(), GW_OWNER), nullptr);
  EXPECT_EQ(::GetParent(popup.hwnd()), nullptr);
  // WS_CAPTION is made of two bits, so masking with it and comparing with WS_POPUP alone proves
  // that neither is set.
  EXPECT_EQ(wingui::GetStyle(popup.hwnd()) & (WS_POPUP | WS_CAPTION), DWORD{WS_POPUP});
  const DWORD ex = wingui::GetExStyle(popup.hwnd());
  EXPECT_EQ(ex & (WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW),
            DWORD{WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW});
  EXPECT_EQ(ex & WS_EX_NOACTIVATE, 0u);
  const UINT classStyle = ::GetClassLongW(popup.hwnd(), GCL_STYLE);
  EXPECT_EQ(classStyle & (CS_DROPSHADOW | CS_DBLCLKS), UINT{CS_DROPSHADOW | CS_DBLCLKS});
  EXPECT_EQ(popup.requestWindow(), request.hwnd());
  EXPECT_EQ(popup.autoHideDelay(), 5);

  // The extra styles come on top; a second create keeps the window.
  HWND first = popup.hwnd();
  // The window is kept, so this call can't show what the extra style does. That takes the second
  // popup below.
  EXPECT_TRUE(popup.Create(request.hwnd(), WS_EX_NOACTIVATE));
  EXPECT_EQ(popup.hwnd(), first);
  TestPopup other;
  ASSERT_TRUE(other.Create(request.hwnd(), WS_EX_NOACTIVATE));
  EXPECT_NE(wingui::GetExStyle(other.hwnd()) & WS_EX_NOACTIVATE, 0u);
}

TEST_F(WindowPopupBaseTest, ShowsInsideTheWorkAreaWithoutTakingTheForeground) {
  const RECT work = PrimaryWorkArea();
  // Near an edge the popup is pushed back by its own size. With a work area 1000 wide, a point at
  // 990 puts the left edge at 800, since 1000 - 200 is the last place where it fits. Points beyond
  // the left or top edge end on that edge.
  struct Case {
    POINT at;
    POINT expected;
  } cases[] = {
      {{work.left + 50, work.top + 60}, {work.left + 50, work.top + 60}},
      {{work.right - 10, work.bottom - 5}, {work.right - kWidth, work.bottom - kHeight}},
      {{work.right + 500, work.top + 30}, {work.right - kWidth, work.top + 30}},
      {{work.left - 300, work.top - 300}, {work.left, work.top}},
  };
  for (const Case& c : cases) {
    popup.ShowAt(c.at, false);
    testing_support::PumpPending();
    const RECT rect = PopupRect();
    EXPECT_EQ(rect.left, c.expected.x) << c.at.x << "," << c.at.y;
    EXPECT_EQ(rect.top, c.expected.y) << c.at.x << "," << c.at.y;
    EXPECT_EQ(rect.right - rect.left, kWidth);
    EXPECT_TRUE(::IsWindowVisible(popup.hwnd()));
    EXPECT_EQ(::GetForegroundWindow(), foreground);
    EXPECT_EQ(::GetActiveWindow(), foreground);
    EXPECT_EQ(GetAlpha(popup.hwnd()), kTransparency);
    EXPECT_TRUE(popup.autoHide());
    EXPECT_FALSE(popup.IsPinned());
  }
  // Asking stops the timer, so it can't fire during the rest of the test.
  EXPECT_TRUE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));

  // Without a point it stays where it stands.
  ::SetWindowPos(popup.hwnd(), nullptr, work.left + 70, work.top + 80, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  popup.ShowAt(std::nullopt, false);
  EXPECT_EQ(PopupRect().left, work.left + 70);
  EXPECT_EQ(PopupRect().top, work.top + 80);
  EXPECT_EQ(::GetForegroundWindow(), foreground);
}

TEST_F(WindowPopupBaseTest, HoverMakesItOpaqueAndStopsTheTimerUntilThePointerLeaves) {
  // The pointer stays away throughout; the hover comes from the messages alone.
  popup.ShowAt(POINT{300, 300}, false);
  ::SendMessageW(popup.hwnd(), WM_HOVER_START, 0, 0);
  EXPECT_EQ(GetAlpha(popup.hwnd()), 255);
  EXPECT_EQ(popup.hoverStarts, 1);
  EXPECT_FALSE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));

  ::SendMessageW(popup.hwnd(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(GetAlpha(popup.hwnd()), kTransparency);
  EXPECT_EQ(popup.hoverEnds, 1);
  // The timer was already stopped by the hover, so finding one here proves that leaving started it
  // again.
  EXPECT_TRUE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));
}

TEST_F(WindowPopupBaseTest, RealPointerOverThePopupStartsAndEndsTheHover) {
  popup.ShowAt(POINT{300, 300}, false);
  testing_support::PumpPending();
  const RECT rect = PopupRect();
  ::SetCursorPos(rect.left + 20, rect.top + 20);
  ::SendMessageW(popup.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(popup.hwnd()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // The message above reports a mouse move in the client area, sent by hand. The hover need not
  // have begun when that call returns, so the test pumps until the callback arrives.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return popup.hoverStarts == 1; }));
  EXPECT_TRUE(popup.IsHovering());
  EXPECT_EQ(GetAlpha(popup.hwnd()), 255);

  ::SetCursorPos(kAway.x, kAway.y);
  // Leaving is noticed through the message queue too, and the pointer has to be off the popup for
  // it.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return popup.hoverEnds == 1; }));
  EXPECT_FALSE(popup.IsHovering());
  EXPECT_EQ(GetAlpha(popup.hwnd()), kTransparency);
}

TEST_F(WindowPopupBaseTest, AutoHideClosesOnlyWhenIdleAndThePointerIsWellAway) {
  const int offset = ui::ScaleForDpi(16);
  ASSERT_EQ(WindowPopupBase::CursorOffset(), offset);
  struct Case {
    const char* name;
    // The popup's corner is at 500,400. With an offset of 16, a pointer at 517,400 closes it
    // although only x is past the margin, while 514,414 is inside on both axes and keeps it open.
    POINT cursorFromCorner;  // from the popup's bottom-right corner
    bool idle;
    bool hovered;
    bool closes;
  } cases[] = {
      {"far away, idle", {offset + 40, offset + 40}, true, false, true},
      {"just past the margin", {offset + 1, 0}, true, false, true},
      {"inside the margin", {offset - 2, offset - 2}, true, false, false},
      {"far away, worker busy", {offset + 40, offset + 40}, false, false, false},
      {"hovered", {offset + 40, offset + 40}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first row keeps the fixture's window. Later rows need a new one, because each row ends
    // with the popup closed, and a new window needs its size set again.
    ASSERT_TRUE(popup.Create(request.hwnd()));
    SetWindowSize(popup.hwnd(), kWidth, kHeight);
    popup.ShowAt(POINT{300, 300}, false);
    const RECT rect = PopupRect();
    // Moving or sizing the window counts as a hover here. The pointer is far away and the worker
    // idle in this row, so nothing else could keep the popup open.
    if (c.hovered) ::SendMessageW(popup.hwnd(), WM_ENTERSIZEMOVE, 0, 0);
    ::SetCursorPos(rect.right + c.cursorFromCorner.x, rect.bottom + c.cursorFromCorner.y);
    request.idle = c.idle;
    // The counter runs on over the rows, so each row compares with its own start.
    const int queries = request.idleQueries;
    Tick();
    // The worker is asked at every tick, whatever else holds the popup open.
    EXPECT_EQ(request.idleQueries, queries + 1);
    EXPECT_EQ(!popup.IsWindow(), c.closes);
    // Ends the move while the window still exists, so the row leaves no unfinished one behind.
    if (c.hovered) ::SendMessageW(popup.hwnd(), WM_EXITSIZEMOVE, 0, 0);
    // Also runs after rows in which the tick has closed the popup, so Close() must accept one
    // without a window.
    popup.Close();
  }
}

TEST_F(WindowPopupBaseTest, AnOpenMenuUnderThePointerKeepsThePopup) {
  popup.ShowAt(POINT{300, 300}, false);
  // A window of the system's menu class stands in for an open context menu.
  HWND menu = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"#32768", L"",
                                WS_POPUP, 700, 600, 80, 60, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  ::ShowWindow(menu, SW_SHOWNOACTIVATE);
  ::SetCursorPos(720, 620);
  testing_support::PumpPending();
  EXPECT_TRUE(windows::IsMenuUnderCursor());
  // The pointer at 720,620 is far outside the popup, which ends at 500,400, and the worker is
  // idle. Only the menu can keep the popup open.
  Tick();
  EXPECT_TRUE(popup.IsWindow());

  ::DestroyWindow(menu);
  EXPECT_FALSE(windows::IsMenuUnderCursor());
  // The same tick with the pointer unmoved now closes it, which shows that the menu made the
  // difference.
  Tick();
  EXPECT_FALSE(popup.IsWindow());
}

TEST_F(WindowPopupBaseTest, KeptWithoutAutoHideItIsPinnedAndNeverTimesOut) {
  // An earlier show with auto-hide must not leak into a kept one.
  popup.ShowAt(POINT{300, 300}, false);
  popup.Close();
  ASSERT_TRUE(popup.Create(request.hwnd()));
  // The second argument keeps the popup open: it sets no timer, and the popup counts as pinned.
  popup.ShowAt(POINT{300, 300}, true);
  EXPECT_TRUE(popup.IsPinned());
  EXPECT_FALSE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));
  ::SendMessageW(popup.hwnd(), WM_HOVER_START, 0, 0);
  ::SendMessageW(popup.hwnd(), WM_MOUSELEAVE, 0, 0);
  // For a popup with auto-hide, leaving restarts the timer. A kept one must come out of a hover
  // still without one.
  EXPECT_FALSE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));
  EXPECT_TRUE(popup.IsPinned());

  // Hidden or closed it counts as pinned no more.
  ::ShowWindow(popup.hwnd(), SW_HIDE);
  EXPECT_FALSE(popup.IsPinned());
  popup.Close();
  EXPECT_FALSE(popup.IsWindow());
  EXPECT_FALSE(popup.IsPinned());
}

TEST_F(WindowPopupBaseTest, ADelayOfZeroStartsNoTimer) {
  popup.setAutoHideDelay(0);
  popup.ShowAt(POINT{300, 300}, false);
  // The flag and the timer are separate: auto-hide stays on, yet a delay of 0 leaves nothing to
  // fire, even after the pointer leaves.
  EXPECT_TRUE(popup.autoHide());
  EXPECT_FALSE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));
  ::SendMessageW(popup.hwnd(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));

  popup.setAutoHideDelay(2);
  // With a delay above 0 this starts the timer on a popup that is already showing.
  popup.SetAutoHide(true);
  EXPECT_TRUE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));
  // The check above stopped the timer by asking. It is started again so that switching auto-hide
  // off has something to stop.
  popup.SetAutoHide(true);
  popup.SetAutoHide(false);
  EXPECT_FALSE(TimerWasRunning(popup.hwnd(), kAutoHideTimer));
  EXPECT_TRUE(popup.IsPinned());
}

// The flag moves the point from one pixel past the offset to one pixel short of it. With an offset
// of 16 and the cursor at 300,400 that gives 317,417 without the flag and 315,415 with it.
TEST(PopupPointTest, NearCursorIsTheCursorPlusTheOffset) {
  const int offset = ui::ScaleForDpi(16);
  ::SetCursorPos(300, 400);
  POINT point{};
  ASSERT_TRUE(windows::GetPopupPointNearCursor(point, false));
  EXPECT_EQ(point.x, 300 + offset + 1);
  EXPECT_EQ(point.y, 400 + offset + 1);
  ASSERT_TRUE(windows::GetPopupPointNearCursor(point, true));
  EXPECT_EQ(point.x, 300 + offset - 1);
  EXPECT_EQ(point.y, 400 + offset - 1);
}

class PopupColorsTest : public ::testing::Test {
 protected:
  // Puts the built-in theme back, so a theme file from one test doesn't colour the next.
  void TearDown() override { theme::SetColorTheme(nullptr, true); }
  // Quotes are written as ' to keep the fixtures readable.
  void UseThemeFile(std::wstring text) {
    // Replaces every apostrophe, so a fixture can't hold one as text.
    for (wchar_t& c : text) {
      if (c == L'\'') c = L'"';
    }
    auto file = std::make_unique<common::ColorThemeFile>();
    ASSERT_TRUE(file->LoadFromText(text));
    // The theme takes over the file object; the test keeps no pointer to it.
    theme::SetColorTheme(std::move(file), true);
  }
  // Filled by GetPopupColors() and not reset between calls, so a colour that a call left unwritten
  // would still show the value before.
  COLORREF back = 0, caption = 0, frame = 0, text = 0;
};

TEST_F(PopupColorsTest, TheBuiltInThemeTakesTheUsersPopupColours) {
  theme::SetColorTheme(nullptr, true);
  Options& options = GetOptions();
  options.color_back = RGB(1, 2, 3);
  options.color_frame = RGB(4, 5, 6);
  options.color_text = RGB(7, 8, 9);
  windows::GetPopupColors(back, caption, frame, text);
  EXPECT_EQ(back, RGB(1, 2, 3));
  // The options hold no caption colour of their own, so the caption takes the back colour.
  EXPECT_EQ(caption, RGB(1, 2, 3));
  EXPECT_EQ(frame, RGB(4, 5, 6));
  EXPECT_EQ(text, RGB(7, 8, 9));
}

TEST_F(PopupColorsTest, AThemeFileTakesItsWindowColoursWithFallbacks) {
  UseThemeFile(
      L"{'Window': {'Normal': {'Back': '#101010', 'Caption': '#202020', 'Border': '#303030',"
      L" 'Text': '#404040'}}}");
  windows::GetPopupColors(back, caption, frame, text);
  // Greys read the same in both byte orders, so the file's #RRGGBB can be compared directly with a
  // COLORREF, which stores blue highest.
  EXPECT_EQ(back, 0x101010u);
  EXPECT_EQ(caption, 0x202020u);
  EXPECT_EQ(frame, 0x303030u);
  EXPECT_EQ(text, 0x404040u);

  UseThemeFile(L"{'Window': {'Normal': {'Back': '#101010'}}}");
  windows::GetPopupColors(back, caption, frame, text);
  // Caption and border fall back to the back colour, but text does not: it reports that no colour
  // is set.
  EXPECT_EQ(caption, 0x101010u);
  EXPECT_EQ(frame, 0x101010u);
  EXPECT_EQ(text, theme::kNoColor);

  UseThemeFile(L"{}");
  windows::GetPopupColors(back, caption, frame, text);
  // With no back colour in the file either, the system's button face takes its place and the
  // caption and frame follow it.
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(back, face);
  EXPECT_EQ(caption, face);
  EXPECT_EQ(frame, face);
}

}  // namespace
