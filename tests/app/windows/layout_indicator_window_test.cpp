/*
 * Checks a small popup that shows the current keyboard layout beside the caret or the pointer. The
 * fixture gives it an input reader that copies a plain state struct, so a test edits the struct
 * and sends a timer message to make the popup decide whether to show, move or hide. The popup
 * compares each poll with what it saw before, so the order of polls within a test matters. Two
 * further groups check the label text alone and the reading of the real focus and layout.
 */
#include "app/windows/layout_indicator/layout_indicator_window.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "platform/gui/window_util.h"
#include "tests/app/windows/test_request_window.h"
#include "tests/support/message_pump.h"
#include "ui/draw/dpi.h"

namespace {

using windows::kLayoutHideTimer;
using windows::kLayoutPollTimer;
using windows::LayoutIndicatorWindow;
using windows::LayoutInputState;

// Puts the language id in both words of the handle: 0x0407 becomes 0x04070407. The low word of a
// layout handle is the language.
HKL Layout(UINT_PTR language) { return reinterpret_cast<HKL>((language << 16) | language); }
const HKL kEnglish = Layout(0x0409);
const HKL kGerman = Layout(0x0407);

class LayoutIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foreground = app_windows_tests::SharedForegroundWindow();
    ASSERT_NE(foreground, nullptr);
    ASSERT_NE(caretWindow.Create(), nullptr);
    ::SetWindowPos(caretWindow.hwnd(), nullptr, 400, 300, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    // Together these values let the first poll show the label at the caret: recent input, a
    // focused window and a blinking caret.
    state.inputAge = 100;
    state.focus = caretWindow.hwnd();
    state.layout = kEnglish;
    state.caretWindow = caretWindow.hwnd();
    // Client coordinates of caretWindow, 1 wide and 16 high. CaretOnScreen converts the top left
    // corner for comparison with window positions.
    state.caretRect = RECT{30, 40, 31, 56};
    state.caretBlinking = true;
    state.cursor = POINT{700, 500};
    // The reader holds a pointer to the fixture, so a change to state reaches the popup at its
    // next poll. It is set before SetMode, which creates the window and starts the polling.
    indicator.SetInputReader([this](LayoutInputState& out) {
      out = state;
      return true;
    });
    indicator.SetMode(windows::kLayoutIndicatorCode);
    ASSERT_TRUE(indicator.IsWindow());
  }

  // Delivers a tick directly to the window procedure. Ticks of the real timer arrive only when
  // messages are pumped, so a test that does not pump decides itself when a poll happens.
  void Poll() { ::SendMessageW(indicator.hwnd(), WM_TIMER, kLayoutPollTimer, 0); }
  bool Shown() const { return ::IsWindowVisible(indicator.hwnd()) != FALSE; }
  RECT Rect() const { return wingui::GetWindowRect(indicator.hwnd()); }
  POINT CaretOnScreen() const {
    POINT caret{state.caretRect.left, state.caretRect.top};
    ::ClientToScreen(state.caretWindow, &caret);
    return caret;
  }

  HWND foreground = nullptr;
  app_windows_tests::RequestWindow caretWindow;  // any window will do as the caret's
  LayoutInputState state;
  // Declared last and so destroyed first, while the state its reader copies from still exists.
  LayoutIndicatorWindow indicator;
};

TEST_F(LayoutIndicatorTest, IsAHiddenNonActivatingTopmostPopupThatPolls) {
  HWND window = indicator.hwnd();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(::GetWindow(window, GW_OWNER), nullptr);
  // WS_CAPTION is in the mask so that the equality also proves that no caption bit is set.
  EXPECT_EQ(wingui::GetStyle(window) & (WS_POPUP | WS_CAPTION), DWORD{WS_POPUP});
  EXPECT_EQ(wingui::GetExStyle(window) & (WS_EX_NOACTIVATE | WS_EX_TOPMOST),
            DWORD{WS_EX_NOACTIVATE | WS_EX_TOPMOST});
  EXPECT_TRUE(app_windows_tests::TimerWasRunning(window, kLayoutPollTimer));

  // Turning the mode off destroys the window, which the saved handle confirms; choosing another
  // mode creates a new one.
  indicator.SetMode(windows::kLayoutIndicatorOff);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(indicator.IsWindow());
  EXPECT_EQ(indicator.mode(), windows::kLayoutIndicatorOff);
  indicator.SetMode(windows::kLayoutIndicatorName);
  EXPECT_TRUE(indicator.IsWindow());
  EXPECT_EQ(indicator.mode(), windows::kLayoutIndicatorName);
}

TEST_F(LayoutIndicatorTest, ALayoutChangeShowsTheCodeAboveTheCaretForASecond) {
  Poll();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(indicator.label(), L"EN");
  // The label ends two gaps above the caret's top. Where 2 scales to 2 pixels, a caret at y 340
  // puts the bottom edge at 336.
  const int gap = ui::ScaleForDpi(2);
  const POINT caret = CaretOnScreen();
  RECT rect = Rect();
  EXPECT_EQ(rect.left, caret.x);
  EXPECT_EQ(rect.bottom, caret.y - 2 * gap);
  EXPECT_GT(rect.right - rect.left, 2 * gap);
  EXPECT_GT(rect.bottom - rect.top, 2 * gap);
  // Showing the label must not take the foreground from the program being typed in.
  EXPECT_EQ(::GetForegroundWindow(), foreground);
  EXPECT_TRUE(app_windows_tests::TimerWasRunning(indicator.hwnd(), kLayoutHideTimer));

  ::SendMessageW(indicator.hwnd(), WM_TIMER, kLayoutHideTimer, 0);
  EXPECT_FALSE(Shown());
  // Nothing new: it stays hidden.
  Poll();
  EXPECT_FALSE(Shown());

  // Switching the layout while typing shows the new one at once.
  state.layout = kGerman;
  Poll();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(indicator.label(), L"DE");
}

TEST_F(LayoutIndicatorTest, WithoutACaretALayoutChangeShowsAtThePointer) {
  // The first poll has no earlier layout to compare with, so it counts as a change. Lacking a
  // caret, the label uses the pointer at 700, 500 as its anchor.
  state.caretBlinking = false;
  Poll();
  ASSERT_TRUE(Shown());
  const RECT rect = Rect();
  EXPECT_EQ(rect.left, state.cursor.x);
  EXPECT_EQ(rect.bottom, state.cursor.y - 2 * ui::ScaleForDpi(2));
}

TEST_F(LayoutIndicatorTest, FocusMovesShowAtANewCaretAndHideWithoutOne) {
  // One show and hide makes the English layout known, so the next appearance can come only from
  // the move of the focus.
  Poll();
  ::SendMessageW(indicator.hwnd(), WM_TIMER, kLayoutHideTimer, 0);

  // Typing in another control: a new focus with a blinking caret.
  app_windows_tests::RequestWindow other;
  ASSERT_NE(other.Create(), nullptr);
  ::SetWindowPos(other.hwnd(), nullptr, 100, 600, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
  state.focus = other.hwnd();
  state.caretWindow = other.hwnd();
  state.caretBlinking = true;
  Poll();
  ASSERT_TRUE(Shown());
  // CaretOnScreen now converts through the other window, so this fails if the label stayed at its
  // first place.
  EXPECT_EQ(Rect().left, CaretOnScreen().x);

  // The focus goes somewhere without a caret, same layout: the label goes.
  state.focus = foreground;
  state.caretBlinking = false;
  Poll();
  EXPECT_FALSE(Shown());
}

TEST_F(LayoutIndicatorTest, OldInputShowsNothingUntilTheUserActsAgain) {
  // The limit itself still counts as recent, one more does not. The poll that is refused must not
  // use up the layout change, because the next poll has the same layout and has to show it.
  state.inputAge = windows::kLayoutRecentInput + 1;
  state.layout = kGerman;
  Poll();
  EXPECT_FALSE(Shown());
  state.inputAge = windows::kLayoutRecentInput;
  Poll();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(indicator.label(), L"DE");
}

TEST_F(LayoutIndicatorTest, MovingTheMouseOverItHidesIt) {
  Poll();
  ASSERT_TRUE(Shown());
  ::SendMessageW(indicator.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_FALSE(Shown());
}

TEST_F(LayoutIndicatorTest, PaintsThePopupColoursWithAFrame) {
  Options& options = GetOptions();
  options.color_back = RGB(0, 0, 255);
  options.color_frame = RGB(255, 0, 0);
  options.color_text = RGB(255, 255, 255);
  Poll();
  ASSERT_TRUE(Shown());
  // The popup draws when it handles its paint message, so that has to happen before pixels are
  // read from the screen.
  testing_support::PumpPending();
  const RECT rect = Rect();
  HDC screen = ::GetDC(nullptr);
  // The frame is one pixel wide: the corner has the frame colour, and the pixel one step right and
  // down has the background colour.
  const COLORREF corner = ::GetPixel(screen, rect.left, rect.top);
  const COLORREF inside = ::GetPixel(screen, rect.left + 1, rect.top + 1);
  ::ReleaseDC(nullptr, screen);
  EXPECT_EQ(corner, RGB(255, 0, 0));
  EXPECT_EQ(inside, RGB(0, 0, 255));
}

TEST_F(LayoutIndicatorTest, NameModeShowsTheLanguageName) {
  indicator.SetMode(windows::kLayoutIndicatorName);
  state.layout = kGerman;
  Poll();
  ASSERT_TRUE(Shown());
  // The system gives this name in its own display language, so the expected text is asked for and
  // not written out.
  wchar_t name[128] = {};
  ::GetLocaleInfoW(0x0407, LOCALE_SLANGUAGE, name, 128);
  EXPECT_EQ(indicator.label(), name);
  EXPECT_GT(indicator.label().size(), 2u);
}

TEST(LayoutLabelTest, CodeModeGivesUpperCaseIsoNamesAndOtherModesTheName) {
  EXPECT_EQ(windows::BuildLayoutLabel(kEnglish, windows::kLayoutIndicatorCode), L"EN");
  EXPECT_EQ(windows::BuildLayoutLabel(kGerman, windows::kLayoutIndicatorCode), L"DE");
  EXPECT_EQ(windows::BuildLayoutLabel(Layout(0x0419), windows::kLayoutIndicatorCode), L"RU");
  // A mode number other than the code mode acts as the name mode, so 7 gives neither a code nor an
  // empty label.
  const std::wstring name = windows::BuildLayoutLabel(kGerman, 7);
  EXPECT_EQ(name, windows::BuildLayoutLabel(kGerman, windows::kLayoutIndicatorName));
  EXPECT_NE(name, L"DE");
  EXPECT_FALSE(name.empty());
}

TEST(LayoutInputStateTest, ReadsTheFocusAndLayoutOfTheProgramInFront) {
  HWND front = app_windows_tests::SharedForegroundWindow();
  ASSERT_NE(front, nullptr);
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 150, 24, front,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  ::SetFocus(edit);
  testing_support::PumpPending();
  LayoutInputState state;
  ASSERT_TRUE(windows::ReadLayoutInputState(state));
  EXPECT_EQ(state.focus, edit);
  // The edit control belongs to this thread, and 0 asks for the layout of the calling thread.
  EXPECT_EQ(state.layout, ::GetKeyboardLayout(0));
  // Kept for the end of the test: GTEST_SKIP leaves the function, so the edit control has to be
  // destroyed before it.
  const bool blinking = state.caretBlinking;
  if (blinking) {
    EXPECT_EQ(state.caretWindow, edit);
  }
  ::DestroyWindow(edit);
  // Without a blinking caret the caret's window can't be checked: say so.
  if (!blinking) GTEST_SKIP() << "the display reported no blinking caret";
}

}  // namespace
