/*
 * Checks the small icon bar that appears near the pointer, unfolds while hovered and turns a click
 * on a cell into a task. The setting's bits decide which cells exist, and the same order serves
 * drawing and clicking. A click goes to the bar, which asks the request window whether the worker
 * is idle and then posts the task to it; the tests inspect what was collected there. Listening
 * first tries a stopper, replaced here by a fake with global state. SetUp resets that state and
 * the options for each test.
 */
#include "app/windows/popup/window_popup_icons.h"

#include <gtest/gtest.h>

#include "app/tasks/dictionary_task.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/popup/popup_requests.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "services/script/services_factory.h"
#include "tests/app/windows/popup_test_services.h"
#include "tests/app/windows/test_request_window.h"
#include "tests/support/message_pump.h"
#include "ui/draw/dpi.h"
#include "ui/theme/color_theme.h"
#include "ui/window/window_placement.h"
#include "tests/support/contact_sheet.h"

namespace {

using app_windows_tests::TimerWasRunning;
using windows::WindowPopupIcons;

// Bit 2 adds the dictionary cell, 4 listen, 8 copy and 16 replace. Translate has no bit because it
// is always there.
constexpr int kAllIcons = 2 | 4 | 8 | 16;
constexpr POINT kAway{5, 500};

// Kept outside the fixture because the stopper is a plain function and can't reach its members.
bool stopperAnswer = false;
int stopperCalls = 0;
// An answer of true means that a reading was running and has been stopped.
bool FakeStopper() {
  ++stopperCalls;
  return stopperAnswer;
}

class WindowPopupIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options& options = GetOptions();
    options.popup_icons = kAllIcons;
    options.transparency = 200;
    options.popup_window_frame_thickness = 3;
    theme::SetColorTheme(nullptr, true);
    stopperAnswer = false;
    stopperCalls = 0;
    windows::SetReadingStopperForTesting(FakeStopper);
    // Bit 4 in the mask is what makes this a listen service; the later test that registers a
    // service with 1 alone finds none.
    ASSERT_TRUE(app_windows_tests::RegisterTestService(1, L"Speaker", 1 | 4));
    ASSERT_NE(request.Create(), nullptr);
    ASSERT_NE(app_windows_tests::SharedForegroundWindow(), nullptr);
    cell = ui::ScaleForDpi(22);
  }
  // Closes the bar while the request window and the services still exist, then takes out the fake
  // so that no later test reaches it.
  void TearDown() override {
    bar.Close();
    windows::SetReadingStopperForTesting(nullptr);
    app_windows_tests::UnregisterTestServices();
  }

  // The bar is placed from the real pointer, so that moves first. A failed assertion in here
  // leaves only this helper, and the test goes on.
  void ShowAt(POINT cursor) {
    ::SetCursorPos(cursor.x, cursor.y);
    bar.ShowAtCursor(request.hwnd());
    ASSERT_TRUE(bar.IsWindow());
  }
  // Sends the hover message without moving the pointer, which stays outside the bar.
  void Unfold() { ::SendMessageW(bar.hwnd(), WM_HOVER_START, 0, 0); }
  // Releases the button in the middle of a cell: with cells of 22, index 2 gives 55,11. The task
  // is posted, not sent, so it reaches the request window only through the pump.
  void ClickCell(int index) {
    ::SendMessageW(bar.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(index * cell + cell / 2, cell / 2));
    testing_support::PumpPending();
  }
  RECT BarRect() const { return wingui::GetWindowRect(bar.hwnd()); }

  app_windows_tests::RequestWindow request;
  WindowPopupIcons bar;
  int cell = 0;
};

TEST(IconBarCellsTest, TranslateAlwaysThenTheActionsWhoseBitIsSet) {
  using enum windows::IconBarCell;
  EXPECT_EQ(windows::GetIconBarCells(0), (std::vector{kIconBarTranslate}));
  // Bits without a cell, such as 1 and 32, are ignored.
  EXPECT_EQ(windows::GetIconBarCells(1 | 32), (std::vector{kIconBarTranslate}));
  EXPECT_EQ(windows::GetIconBarCells(kAllIcons),
            (std::vector{kIconBarTranslate, kIconBarDictionary, kIconBarListen, kIconBarCopy,
                         kIconBarReplace}));
  EXPECT_EQ(windows::GetIconBarCells(4 | 16),
            (std::vector{kIconBarTranslate, kIconBarListen, kIconBarReplace}));
}

TEST_F(WindowPopupIconsTest, ShowsOneCellBelowRightOfThePointerWithoutActivation) {
  ShowAt(POINT{400, 300});
  const int offset = windows::WindowPopupBase::CursorOffset();
  const RECT rect = BarRect();
  // With an offset of 16 the corner lands at 417,317, just clear of the pointer.
  EXPECT_EQ(rect.left, 400 + offset + 1);
  EXPECT_EQ(rect.top, 300 + offset + 1);
  EXPECT_EQ(rect.right - rect.left, cell);
  EXPECT_EQ(rect.bottom - rect.top, cell);
  EXPECT_TRUE(::IsWindowVisible(bar.hwnd()));
  EXPECT_NE(wingui::GetExStyle(bar.hwnd()) & WS_EX_NOACTIVATE, 0u);
  EXPECT_EQ(::GetForegroundWindow(), app_windows_tests::SharedForegroundWindow());
  EXPECT_EQ(bar.autoHideDelay(), 2);
  EXPECT_TRUE(bar.autoHide());
  EXPECT_TRUE(TimerWasRunning(bar.hwnd(), windows::kAutoHideTimer));
  // A click must not activate the bar either, or the program that holds the selection would lose
  // the foreground.
  EXPECT_EQ(::SendMessageW(bar.hwnd(), WM_MOUSEACTIVATE,
                           reinterpret_cast<WPARAM>(app_windows_tests::SharedForegroundWindow()),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);

  // A second selection moves the same bar.
  HWND first = bar.hwnd();
  ShowAt(POINT{500, 350});
  EXPECT_EQ(bar.hwnd(), first);
  EXPECT_EQ(BarRect().left, 500 + offset + 1);
}

TEST_F(WindowPopupIconsTest, UnderOperaItStandsAboveAndLeftOfThePointer) {
  wingui::WindowClassInfo info;
  // The position depends on the class of the foreground window, so a plain window registered under
  // that name is enough.
  info.name = windows::kOperaWindowClass;
  wingui::RegisterWindowClass(info);
  HWND browser =
      ::CreateWindowExW(0, windows::kOperaWindowClass, L"browser", WS_POPUP | WS_VISIBLE, 50, 50,
                        600, 500, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(browser, nullptr);
  ::SetForegroundWindow(browser);
  ASSERT_TRUE(testing_support::PumpUntil([&] { return ::GetForegroundWindow() == browser; }));
  ShowAt(POINT{400, 300});
  const int offset = windows::WindowPopupBase::CursorOffset();
  // The bar's far corner now faces the pointer, with half the offset vertically. With an offset of
  // 16 and cells of 22, left is 400 - 16 - 1 - 22 = 361 and top is 300 - 1 - 8 - 22 = 269.
  EXPECT_EQ(BarRect().left, 400 - offset - 1 - cell);
  EXPECT_EQ(BarRect().top, 300 - 1 - offset / 2 - cell);
  ::DestroyWindow(browser);
  // Destroying the browser window leaves the foreground open, so the shared window is brought back
  // for the tests that follow.
  app_windows_tests::SharedForegroundWindow();
}

TEST_F(WindowPopupIconsTest, HoverUnfoldsOneCellPerSetBitAndLeavingFoldsIt) {
  // The width is one cell for translate plus one for each set bit, so 4 | 8 gives three. The bar
  // grows to the right from a fixed corner.
  struct Case {
    int icons;
    int cells;
  } cases[] = {{kAllIcons, 5}, {0, 1}, {4 | 8, 3}};
  for (const Case& c : cases) {
    GetOptions().popup_icons = c.icons;
    ShowAt(POINT{400, 300});
    const RECT before = BarRect();
    Unfold();
    const RECT unfolded = BarRect();
    EXPECT_EQ(unfolded.right - unfolded.left, c.cells * cell) << c.icons;
    EXPECT_EQ(unfolded.bottom - unfolded.top, cell);
    EXPECT_EQ(unfolded.left, before.left);
    EXPECT_EQ(unfolded.top, before.top);
    EXPECT_FALSE(TimerWasRunning(bar.hwnd(), windows::kAutoHideTimer));
    ::SendMessageW(bar.hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(BarRect().right - BarRect().left, cell);
    // The check before leaving found no timer, so this one was started by folding the bar.
    EXPECT_TRUE(TimerWasRunning(bar.hwnd(), windows::kAutoHideTimer));
  }
}

TEST_F(WindowPopupIconsTest, EachCellPostsItsTaskAndClosesTheBar) {
  ShowAt(POINT{400, 300});
  Unfold();
  // Read before the click, which closes the bar and with it the window to measure.
  const RECT rect = BarRect();
  ClickCell(0);
  EXPECT_FALSE(bar.IsWindow());
  ASSERT_EQ(request.tasks.size(), 1u);
  auto* translate = dynamic_cast<windows::tasks::TaskShowPopupWindow*>(request.tasks[0].get());
  ASSERT_NE(translate, nullptr);
  EXPECT_EQ(translate->target(), request.hwnd());
  EXPECT_EQ(translate->trigger(), windows::tasks::kPopupMouseSelection);
  // The setting's frame, not scaled: the popup's frame lands on the bar's corner.
  EXPECT_EQ(translate->anchor().x, rect.left - 3);
  EXPECT_EQ(translate->anchor().y, rect.top - 3);
  EXPECT_FALSE(translate->readAloud());

  // With all the bits set the cell index equals the bit order, and since cell 0 was clicked first,
  // tasks[index] belongs to cell index.
  for (int index : {1, 2, 3, 4}) {
    ShowAt(POINT{400, 300});
    Unfold();
    ClickCell(index);
    EXPECT_FALSE(bar.IsWindow()) << index;
  }
  ASSERT_EQ(request.tasks.size(), 5u);
  auto* lookup = dynamic_cast<windows::tasks::TaskDictionary*>(request.tasks[1].get());
  ASSERT_NE(lookup, nullptr);
  EXPECT_TRUE(lookup->addToHistory());
  EXPECT_NE(dynamic_cast<windows::tasks::TaskListenText*>(request.tasks[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<windows::tasks::TaskCopySelection*>(request.tasks[3].get()), nullptr);
  EXPECT_NE(dynamic_cast<windows::tasks::TaskReplaceSelection*>(request.tasks[4].get()), nullptr);
  for (const auto& task : request.tasks) EXPECT_EQ(task->target(), request.hwnd());
}

TEST_F(WindowPopupIconsTest, CellsFollowTheSettingAndAPointPastThemDoesNothing) {
  GetOptions().popup_icons = 8;  // copy only
  ShowAt(POINT{400, 300});
  Unfold();
  // Cells close up when bits are missing: copy is at index 3 with all icons but at 1 here, right
  // after translate.
  ClickCell(1);
  ASSERT_EQ(request.tasks.size(), 1u);
  EXPECT_NE(dynamic_cast<windows::tasks::TaskCopySelection*>(request.tasks[0].get()), nullptr);

  ShowAt(POINT{400, 300});
  Unfold();
  // Two cells of 22 end at 44, and this click lands at 77. It closes the bar but posts nothing, so
  // the count stays at 1.
  ClickCell(3);
  EXPECT_EQ(request.tasks.size(), 1u);
  EXPECT_FALSE(bar.IsWindow());

  // With no optional bit the folded bar still translates.
  GetOptions().popup_icons = 0;
  ShowAt(POINT{400, 300});
  // Clicked without unfolding, as the translate cell is there from the start.
  ClickCell(0);
  ASSERT_EQ(request.tasks.size(), 2u);
  EXPECT_NE(dynamic_cast<windows::tasks::TaskShowPopupWindow*>(request.tasks[1].get()), nullptr);
}

TEST_F(WindowPopupIconsTest, ABusyWorkerClosesTheBarAndStartsNothing) {
  // The request window now answers 0 to the idle query. The fake stopper reports nothing to stop,
  // so the listen cell ends in the same refusal as the others.
  request.idle = false;
  for (int index : {0, 1, 2, 3, 4}) {
    ShowAt(POINT{400, 300});
    Unfold();
    ClickCell(index);
    EXPECT_FALSE(bar.IsWindow()) << index;
  }
  EXPECT_TRUE(request.tasks.empty());
}

TEST_F(WindowPopupIconsTest, ListenStopsAReadingInsteadOfStartingOne) {
  stopperAnswer = true;
  ShowAt(POINT{400, 300});
  Unfold();
  const int queries = request.idleQueries;
  ClickCell(2);
  EXPECT_EQ(stopperCalls, 1);
  EXPECT_FALSE(bar.IsWindow());
  EXPECT_TRUE(request.tasks.empty());
  // Stopping comes before the idle query and makes it needless, so a reading can be stopped even
  // while the worker is busy.
  EXPECT_EQ(request.idleQueries, queries);
}

TEST_F(WindowPopupIconsTest, WithoutAListenServiceTheListenCellIsGreyAndInert) {
  // Removes the speaking service from SetUp first, or it would still be found as the listen
  // service.
  app_windows_tests::UnregisterTestServices();
  ASSERT_TRUE(app_windows_tests::RegisterTestService(7, L"Mute", 1));
  ASSERT_EQ(GetServicesFactory().SetActiveServices({7}, kTranslationServices), 1u);
  ASSERT_EQ(GetServicesFactory().GetListenService(), nullptr);
  ShowAt(POINT{400, 300});
  Unfold();
  ClickCell(2);
  // A grey cell swallows the click: the bar stays open, unlike after a click past the last cell,
  // and not even the stopper is asked.
  EXPECT_TRUE(bar.IsWindow());
  EXPECT_EQ(stopperCalls, 0);
  EXPECT_TRUE(request.tasks.empty());
}

TEST_F(WindowPopupIconsTest, PaintsTheBackAndFrameInThePopupColours) {
  Options& options = GetOptions();
  options.color_back = RGB(250, 240, 10);
  options.color_frame = RGB(10, 20, 200);
  ShowAt(POINT{400, 300});
  struct Case {
    bool unfolded;
    int width;
  } cases[] = {{false, 1}, {true, 5}};
  // Both rows use one bar, so the folded state has to come first.
  for (const Case& c : cases) {
    if (c.unfolded) Unfold();
    const RECT client = wingui::GetClientRect(bar.hwnd());
    ASSERT_EQ(client.right, c.width * cell);
    // Painting into a bitmap keeps the result free of whatever covers the bar on the screen.
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    bar.Paint(memory, client);
    EXPECT_EQ(::GetPixel(memory, 0, 0), RGB(10, 20, 200));
    EXPECT_EQ(::GetPixel(memory, client.right - 1, client.bottom - 1), RGB(10, 20, 200));
    // One pixel in is already the back colour, so the bar's frame is a single pixel although the
    // option for the popup's frame is 3.
    EXPECT_EQ(::GetPixel(memory, 1, 1), RGB(250, 240, 10));
    // Each drawn cell holds a non-back pixel in its middle row; folded, only the first.
    for (int index = 0; index < 5 && index * cell < client.right; ++index) {
      bool drawn = false;
      // Two pixels are left out on each side so that the frame can't pass for an icon. With cells
      // of 22, cell 1 is searched from 24 to 41.
      for (int x = index * cell + 2; x < (index + 1) * cell - 2; ++x) {
        for (int y = 2; y < cell - 2; ++y)
          drawn = drawn || ::GetPixel(memory, x, y) != RGB(250, 240, 10);
      }
      EXPECT_TRUE(drawn) << index;
    }
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
  }
}

// A picture of the unfolded bar for the contact sheet.
TEST_F(WindowPopupIconsTest, ContactSheetUnfolded) {
  // Without a folder there is nowhere to save the picture, so the test is skipped and doesn't
  // count as a failure.
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  ShowAt(POINT{400, 300});
  Unfold();
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(bar.hwnd(), L"icon-bar"));
}

}  // namespace
