/*
 * Drives a self-scrolling text, a horizontal splitter, an icon button, a colour button and a
 * tooltip as real windows under a host window. The host has to exist before the control is created
 * or attached, because it is the parent or owner. Mouse and key input goes in as window messages,
 * and the outcome is read from the control's state, from the messages the host has recorded, or
 * from pixels painted on a canvas. Recorded messages add up until the host is cleared, so the
 * expected counts cover everything since then.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include "foundation/window_messages.h"
#include "host_window.h"
#include "platform/gui/window_util.h"
#include "tests/support/message_pump.h"
#include "ui/controls/anim_text_ctrl.h"
#include "ui/controls/color_button.h"
#include "ui/controls/icon_button_ctrl.h"
#include "ui/controls/simple_hsplitter_ctrl.h"
#include "ui/controls/tool_tip.h"
#include "ui/theme/color_theme.h"

namespace {

using controls_test::HostWindow;
using controls_test::PostMouse;

// ---- the scrolling credits ----

class AnimTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host.CreateHost(200, 100), nullptr);
    // A Static without SS_NOTIFY is transparent to hit testing, and real mouse input would go to
    // the parent. The height of 100 is the base of the offsets expected below.
    HWND stat = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 0, 200,
                                  100, host.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(text.Attach(stat));
  }
  // Sends WM_TIMER directly, so each call is one step handled before it returns. No message loop
  // runs in between, so the real timer can't add steps of its own.
  void Tick(int times) {
    for (int i = 0; i < times; ++i) ::SendMessageW(text.hwnd(), WM_TIMER, kAnyTimer, 0);
  }
  static constexpr WPARAM kAnyTimer = 77;

  // Declared before the control and therefore destroyed after it.
  HostWindow host;
  controls::AnimTextCtrl text;
};

TEST_F(AnimTextTest, TextStartsBelowTheBottomRisesAPixelATickAndComesBackFromTheBottom) {
  text.Restart();
  text.SetText(L"Line one\nLine two\nLine three");
  ASSERT_GT(text.lineHeight(), 0);
  EXPECT_EQ(text.textHeight(), 3 * text.lineHeight());
  EXPECT_EQ(text.offset(), 99) << "just below the client area, then one step";
  // Ten steps of one pixel lead from 99 to 89.
  Tick(10);
  EXPECT_EQ(text.offset(), 89);
  // Up to the moment it has wholly left at the top.
  Tick(89 + text.textHeight());
  // For a text 48 high, 89 + 48 = 137 ticks lead from 89 to -48. One more gives -49, and only the
  // tick after that wraps to 100.
  EXPECT_EQ(text.offset(), -text.textHeight());
  Tick(1);
  EXPECT_EQ(text.offset(), -text.textHeight() - 1);
  Tick(1);
  EXPECT_EQ(text.offset(), 100) << "starts again from the bottom";

  // The timer itself drives it.
  const int before = text.offset();
  // PumpUntil dispatches queued messages, so the real timer gets its turn here. Starting at 100,
  // the offset has to fall below 99, which takes at least two steps.
  EXPECT_TRUE(testing_support::PumpUntil([&] { return text.offset() < before - 1; }));
}

TEST_F(AnimTextTest, ATextTallerThanTheWindowAlsoGoesRoundWhole) {
  std::wstring tall;
  for (int i = 0; i < 20; ++i) tall += L"Someone who helped\n";
  text.SetText(tall);
  // The case only means something if the text is higher than the 100 pixel window, and the line
  // height depends on the font.
  ASSERT_GT(text.textHeight(), 100);
  // From 99 it takes 99 + height steps to reach -height and one more to reach the last position
  // before the wrap.
  Tick(99 + text.textHeight() + 1);
  EXPECT_EQ(text.offset(), -text.textHeight() - 1);
  Tick(1);
  EXPECT_EQ(text.offset(), 100);
}

TEST_F(AnimTextTest, DraggedBelowTheBottomTheTextReappearsAboveTheTop) {
  text.SetText(L"Credits");
  text.Restart();
  const int th = text.textHeight();
  PostMouse(text.hwnd(), WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  EXPECT_TRUE(text.dragging());
  EXPECT_EQ(::GetCapture(), text.hwnd());
  // KillTimer returns nonzero only if the timer existed, so it serves as a probe for a running
  // timer. When it succeeds it also removes that timer.
  EXPECT_FALSE(::KillTimer(text.hwnd(), controls::kAnimTextTimer)) << "paused while held";
  PostMouse(text.hwnd(), WM_MOUSEMOVE, 10, 40, MK_LBUTTON);
  // The offset is the pointer's way since the press: 40 - 10 = 30 here, and 120 - 10 = 110 for the
  // next move, which is past the height of 100 and wraps to just above the top.
  EXPECT_EQ(text.offset(), 30);
  PostMouse(text.hwnd(), WM_MOUSEMOVE, 10, 120, MK_LBUTTON);  // offset 110 > 100
  EXPECT_EQ(text.offset(), -th);
  PostMouse(text.hwnd(), WM_LBUTTONUP, 10, 120);
  EXPECT_FALSE(text.dragging());
  EXPECT_TRUE(text.autoScroll()) << "a drag is no click";
  EXPECT_TRUE(::KillTimer(text.hwnd(), controls::kAnimTextTimer)) << "scrolling again";
}

TEST_F(AnimTextTest, AClickStopsTheScrollingAndASecondResumesIt) {
  text.SetText(L"Credits");
  text.Restart();
  controls_test::Click(text.hwnd(), 20, 20);
  EXPECT_FALSE(text.autoScroll());
  EXPECT_FALSE(::KillTimer(text.hwnd(), controls::kAnimTextTimer));
  // With false, Resume respects a stop made by a click and starts no timer.
  text.Resume(false);
  EXPECT_FALSE(::KillTimer(text.hwnd(), controls::kAnimTextTimer)) << "stays still";
  controls_test::Click(text.hwnd(), 20, 20);
  EXPECT_TRUE(text.autoScroll());
  EXPECT_TRUE(::KillTimer(text.hwnd(), controls::kAnimTextTimer));
  // The probe above has just removed the timer, so the next one can succeed only if Resume(true)
  // sets it again.
  text.Resume(true);
  EXPECT_TRUE(::KillTimer(text.hwnd(), controls::kAnimTextTimer));
}

TEST_F(AnimTextTest, TheWheelMovesByWholeLines) {
  text.SetText(L"Credits");
  // Stopping first keeps timer steps out of the offsets, which start from 0 here.
  text.Stop();
  EXPECT_EQ(text.offset(), 0);
  // The wheel distance is in the high word of wParam; two notches forward move the text down by
  // two lines.
  text.Wheel(MAKEWPARAM(0, WHEEL_DELTA * 2));
  EXPECT_EQ(text.offset(), 2 * text.lineHeight());
  // The cast keeps the bit pattern of -120, which is 65416 as a WORD, so the control has to read
  // the high word as signed to move back.
  text.Wheel(MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
  EXPECT_EQ(text.offset(), text.lineHeight());
  text.Wheel(MAKEWPARAM(0, 60));  // less than a notch
  EXPECT_EQ(text.offset(), text.lineHeight());
}

// ---- the splitter ----

class SplitterTest : public ::testing::Test {
 protected:
  // The panes and the bar fill the height of 300 without a gap: upper 0 to 100, bar 100 to 106,
  // lower 106 to 300. The positions in these tests follow from this layout and from the minimums
  // of 50 and 60.
  void SetUp() override {
    ASSERT_NE(host.CreateHost(400, 300), nullptr);
    upper = Pane(0, 100);
    lower = Pane(106, 300);
    ASSERT_TRUE(splitter.Create(host.hwnd(), RECT{0, 100, 400, 106}));
    splitter.SetPanes(upper, lower);
    splitter.SetMinHeights(50, 60);
  }
  HWND Pane(int top, int bottom) {
    return ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, top, 400, bottom - top,
                             host.hwnd(), nullptr, nullptr, nullptr);
  }
  // Uses only the difference of two screen coordinates, so no conversion to the parent is needed.
  int LowerHeight() const {
    RECT rect = wingui::GetWindowRect(lower);
    return rect.bottom - rect.top;
  }
  int SplitterTop() const { return wingui::GetChildRect(splitter.hwnd()).top; }
  // The y values are relative to the bar, which is 6 high, so 3 grabs its middle and the distance
  // is toY - fromY. The release repeats toY although the bar has moved by then; it must not shift
  // the bar again.
  void Drag(int fromY, int toY) {
    PostMouse(splitter.hwnd(), WM_LBUTTONDOWN, 5, fromY, MK_LBUTTON);
    PostMouse(splitter.hwnd(), WM_MOUSEMOVE, 5, toY, MK_LBUTTON);
    PostMouse(splitter.hwnd(), WM_LBUTTONUP, 5, toY);
  }

  HostWindow host;
  HWND upper = nullptr, lower = nullptr;
  controls::SimpleHSplitterCtrl splitter;
};

TEST_F(SplitterTest, DraggingMovesBothPanesAndTellsTheParent) {
  // The distance is 23 - 3 = 20, so the bar goes from 100 to 120. The lower pane starts at 126 and
  // keeps its bottom at 300, which leaves 174.
  Drag(3, 23);
  EXPECT_EQ(splitter.GetPosition(), 120);
  EXPECT_EQ(SplitterTop(), 120);
  EXPECT_EQ(wingui::GetChildRect(lower).top, 126);
  EXPECT_EQ(LowerHeight(), 174);
  auto moving = host.Take(WM_SPLITTER_MOVING);
  ASSERT_EQ(moving.size(), 1u);
  EXPECT_EQ(moving[0].wparam, reinterpret_cast<WPARAM>(splitter.hwnd()));
  // lparam carries the distance moved, not the new position.
  EXPECT_EQ(moving[0].lparam, 20);
  EXPECT_EQ(host.Count(WM_SPLITTER_MOVED), 1u);
  EXPECT_NE(::GetCapture(), splitter.hwnd());
}

TEST_F(SplitterTest, DraggingPastTheLimitsStopsAtTheMinimumsOfThePanes) {
  // The distance of -93 would put the bar at 7, above the upper pane's minimum of 50.
  Drag(3, -90);
  EXPECT_EQ(splitter.GetPosition(), 50) << "exactly the upper minimum";
  Drag(3, 400);
  EXPECT_EQ(LowerHeight(), 60) << "the lower pane keeps its minimum";
  // The lower pane now starts at 300 - 60 = 240, so the bar above it stops at 234.
  EXPECT_EQ(SplitterTop() + 6, wingui::GetChildRect(lower).top);
  // Further down changes nothing.
  host.Clear();
  splitter.MoveBy(10);
  EXPECT_EQ(host.Count(WM_SPLITTER_MOVING), 0u);
}

TEST_F(SplitterTest, ADoubleClickGoesToHalfTheMaximumUnlessTheParentObjects) {
  // The host returns this value to the double-click notice; nonzero refuses the move, and the bar
  // stays at 100.
  host.dblclkAnswer = 1;
  PostMouse(splitter.hwnd(), WM_LBUTTONDBLCLK, 5, 3, MK_LBUTTON);
  EXPECT_EQ(host.Count(WM_SPLITTER_DBLCLK), 1u);
  EXPECT_EQ(splitter.GetPosition(), 100);

  host.dblclkAnswer = 0;
  PostMouse(splitter.hwnd(), WM_LBUTTONDBLCLK, 5, 3, MK_LBUTTON);
  // This maximum does not deduct the height of the bar: it is 240, though the bar's own top can't
  // get beyond 234. The double click goes to half of 240.
  EXPECT_EQ(splitter.GetMaxPosition(), 300 - 60);
  EXPECT_EQ(splitter.GetPosition(), 120);
  // One notice after two double clicks shows that the refused one sent none.
  EXPECT_EQ(host.Count(WM_SPLITTER_MOVED), 1u);
  host.Clear();
  splitter.SetPosition(120);
  EXPECT_EQ(host.Count(WM_SPLITTER_MOVED), 0u) << "no change, no notice";
}

TEST_F(SplitterTest, WithoutALowerPaneTheRoomReachesTheParentsBottom) {
  splitter.SetPanes(upper, nullptr);
  RECT bounds;
  splitter.GetBounds(bounds);
  RECT self = wingui::GetWindowRect(splitter.hwnd());
  RECT parent = wingui::GetWindowRect(host.hwnd());
  // The bounds are in screen coordinates, like the window rectangles they are compared with. The
  // room begins right under the bar.
  EXPECT_EQ(bounds.top, self.bottom);
  EXPECT_EQ(bounds.bottom, parent.bottom);
  EXPECT_EQ(bounds.left, parent.left);
  EXPECT_EQ(bounds.right, parent.right);
  // Asks for more than there is. The minimum of 60 still counts without a lower pane, so the bar's
  // bottom stops at 240.
  splitter.SetPosition(controls::kSplitterMaxPosition);
  EXPECT_EQ(SplitterTop() + 6, 300 - 60);
}

// ---- the icon button ----

TEST(IconButtonTest, AClickReachesTheParentAsAnOrdinaryButtonClick) {
  HostWindow host;
  ASSERT_NE(host.CreateHost(100, 100), nullptr);
  controls::IconButtonCtrl button;
  ASSERT_TRUE(button.Create(host.hwnd(), RECT{10, 10, 34, 34}, 55));
  EXPECT_EQ(wingui::GetWindowClassName(button.hwnd()), controls::kIconButtonClass);
  EXPECT_TRUE(wingui::GetStyle(button.hwnd()) & BS_ICON);
  PostMouse(button.hwnd(), WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
  EXPECT_TRUE(button.pressed());
  PostMouse(button.hwnd(), WM_LBUTTONUP, 5, 5);
  EXPECT_FALSE(button.pressed());
  auto commands = host.Take(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  // WM_COMMAND has the notice code in the high word of wParam and the control id, here 55, in the
  // low word.
  EXPECT_EQ(HIWORD(commands[0].wparam), BN_CLICKED);
  EXPECT_EQ(LOWORD(commands[0].wparam), 55);
}

TEST(IconButtonTest, TheBackDarkensUnderThePointerAndMoreWhilePressed) {
  HostWindow host;
  ASSERT_NE(host.CreateHost(100, 100), nullptr);
  controls::IconButtonCtrl button;
  ASSERT_TRUE(button.Create(host.hwnd(), RECT{10, 10, 34, 34}, 55));
  const COLORREF back = RGB(120, 160, 200);
  button.SetBackColor(back);
  controls_test::Canvas canvas(24, 24);
  // Painting straight into a canvas of the button's size lets the pixels be read without depending
  // on what the screen shows.
  button.Paint(canvas.dc(), canvas.rect());
  EXPECT_EQ(canvas.Pixel(1, 1), back);
  // Sent, not posted: the leave notice that follows depends on where the
  // real pointer is.
  ::SendMessageW(button.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(button.hover());
  button.Paint(canvas.dc(), canvas.rect());
  EXPECT_EQ(canvas.Pixel(1, 1), theme::AdjustLuminance(back, -20));
  ::SendMessageW(button.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  button.Paint(canvas.dc(), canvas.rect());
  // Both shades are taken from the colour that was set: -40 applies to back itself, not to the
  // shade already darkened by hovering.
  EXPECT_EQ(canvas.Pixel(1, 1), theme::AdjustLuminance(back, -40));
  ::SendMessageW(button.hwnd(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(button.hover());
  // Leaving ends the pressed state too, even though no button-up has arrived yet.
  EXPECT_FALSE(button.pressed());
  ::SendMessageW(button.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(50, 50));

  // Without a colour of its own, the button takes the system's button face.
  button.SetBackColor(theme::kNoColor);
  button.Paint(canvas.dc(), canvas.rect());
  EXPECT_EQ(canvas.Pixel(1, 1), ::GetSysColor(COLOR_BTNFACE));
}

// ---- the colour button ----

class ScriptedColorButton : public windows::ColorButton {
 public:
  bool answer = false;
  COLORREF chosen = 0;
  int shown = 0;
  COLORREF initial = 0;

 protected:
  // Stands in for the modal dialog. It records the colour passed in and writes a new one only when
  // answer is true, so a cancelled run leaves the argument as it was.
  bool RunColorDialog(COLORREF& color) override {
    ++shown;
    initial = color;
    if (answer) color = chosen;
    return answer;
  }
};

class ColorButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host.CreateHost(300, 100), nullptr);
    HWND control =
        ::CreateWindowExW(0, L"Button", L"Text colour", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10,
                          10, 150, 24, host.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(button.Attach(control));
    button.SetColor(RGB(1, 2, 3));
  }
  HostWindow host;
  ScriptedColorButton button;
};

TEST_F(ColorButtonTest, CancelChangesNothingAndOkTellsTheParent) {
  controls_test::Click(button.hwnd(), 100, 10);
  EXPECT_EQ(button.shown, 1);
  EXPECT_EQ(button.initial, RGB(1, 2, 3));
  EXPECT_EQ(button.GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(host.Count(WM_COLOR_CHANGED), 0u);
  EXPECT_NE(::GetCapture(), button.hwnd()) << "the dialog must get the mouse";
  EXPECT_FALSE(::SendMessageW(button.hwnd(), BM_GETSTATE, 0, 0) & BST_PUSHED);

  button.answer = true;
  button.chosen = RGB(200, 10, 10);
  ::PostMessageW(button.hwnd(), WM_KEYUP, VK_SPACE, 0);
  // The key message was only posted and has no effect until the queue is pumped.
  testing_support::PumpPending();
  EXPECT_EQ(button.GetColor(), RGB(200, 10, 10));
  EXPECT_EQ(host.Count(WM_COLOR_CHANGED), 1u);
  EXPECT_EQ(::GetFocus(), button.hwnd());

  ::PostMessageW(button.hwnd(), WM_KEYUP, 'A', 0);
  ::EnableWindow(button.hwnd(), FALSE);
  controls_test::Click(button.hwnd(), 100, 10);
  // The two dialogs counted are those of the first click and of the space bar.
  EXPECT_EQ(button.shown, 2) << "other keys and a disabled button open nothing";
}

TEST_F(ColorButtonTest, ACaptionTooWideIsCutAndTheSwatchBecomesASquareAtTheRight) {
  // Room enough: the swatch starts after the caption.
  RECT swatch = windows::ColorButton::SwatchRect(150, 24, 60);
  // The caption's 60 plus 8 gives 68, and the caption rectangle ends 2 before the swatch.
  EXPECT_EQ(swatch.left, 68);
  EXPECT_EQ(swatch.right, 150);
  EXPECT_EQ(windows::ColorButton::CaptionRect(150, 24, 60).right, 66);
  // Too wide: the caption stops short of a square swatch.
  swatch = windows::ColorButton::SwatchRect(150, 24, 140);
  // 140 + 8 would leave a swatch only 2 wide, so it gets the button's height as its width: 150 -
  // 24 = 126. The caption then ends at 124.
  EXPECT_EQ(swatch.left, 126);
  EXPECT_EQ(windows::ColorButton::CaptionRect(150, 24, 140).right, 124);

  ::SetWindowTextW(button.hwnd(), L"A caption much much wider than the whole button is");
  controls_test::Canvas canvas(150, 24);
  button.Paint(canvas.dc(), canvas.rect());
  EXPECT_EQ(canvas.Pixel(126, 12), RGB(1, 2, 3));
  EXPECT_EQ(canvas.Pixel(149, 0), RGB(1, 2, 3));
  // Column 125 lies in the gap between caption and swatch, so it shows the background and proves
  // that the long caption was cut.
  EXPECT_EQ(canvas.Pixel(125, 12), theme::GetColorTheme()->ClientBackColor());
}

// ---- tooltips ----

TEST(ToolTipTest, ToolsForControlsAndRectanglesAreAddedUpdatedAndRemoved) {
  HostWindow host;
  ASSERT_NE(host.CreateHost(100, 100), nullptr);
  HWND child = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                 host.hwnd(), nullptr, nullptr, nullptr);
  controls::ToolTip tip;
  // Before its window exists, the tooltip refuses a tool by returning false.
  EXPECT_FALSE(tip.AddTool(child, L"no window yet"));
  HWND window = tip.CreateToolTipWindow(host.hwnd());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(::GetWindow(window, GW_OWNER), host.hwnd());
  // TTS_NOPREFIX keeps an ampersand in the text from being stripped as a shortcut mark.
  EXPECT_TRUE(wingui::GetStyle(window) & TTS_NOPREFIX);

  EXPECT_TRUE(tip.AddTool(child, L"child"));
  EXPECT_TRUE(tip.AddTool(host.hwnd(), 5, RECT{30, 30, 60, 60}, L"area"));
  EXPECT_EQ(::SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0), 2);
  // The last argument updates the tool with the same window and id, so the count stays at 2.
  EXPECT_TRUE(tip.AddTool(host.hwnd(), 5, RECT{30, 30, 60, 60}, L"new text", true));
  EXPECT_EQ(::SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0), 2);
  wchar_t text[32] = {};
  TOOLINFOW info = {};
  // This size leaves out the reserved last field, which older versions of the common controls
  // library don't know.
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.hwnd = host.hwnd();
  info.uId = 5;
  info.lpszText = text;
  ::SendMessageW(window, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&info));
  EXPECT_STREQ(text, L"new text");

  // The tool of a child control is registered under its parent, with the child's handle as the id.
  tip.RemoveTool(host.hwnd(), reinterpret_cast<UINT_PTR>(child));
  tip.RemoveTool(host.hwnd(), 5);
  EXPECT_EQ(::SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0), 0);
  tip.DestroyOwnedWindow();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(tip.hwnd(), nullptr);
}

}  // namespace
