/*
 * Opens the main window under different options and checks where its controls end up, mostly by
 * comparing one control's edge with its neighbour's instead of with fixed pixel values. Options
 * that shape the layout are set before Open. After a resize or a splitter move the tests pump
 * messages before they measure again, so that posted layout work is done. Child rectangles are in
 * the client coordinates of the main window, which is why they can be compared with its client
 * area.
 */
#include <gtest/gtest.h>

#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "tests/app/windows/main/main_window_fixture.h"
#include "tests/support/message_pump.h"
#include "ui/draw/dpi.h"
#include "tests/support/contact_sheet.h"

namespace main_window_tests {
namespace {

int Height(const RECT& rect) { return rect.bottom - rect.top; }

TEST_F(MainWindowTest, OpensWithItsControlsAndMinimumSize) {
  Open();
  HWND self = window.hwnd();
  EXPECT_EQ(wingui::GetText(self), L"Verbalynx");
  EXPECT_TRUE(::IsWindowVisible(self));
  // An owned window gets no taskbar button of its own unless it has this style.
  EXPECT_TRUE(wingui::GetExStyle(self) & WS_EX_APPWINDOW);
  for (int id : {IDC_MAIN_INPUT, IDC_MAIN_OUTPUT, IDC_MAIN_BACK, IDC_MAIN_MENU_BUTTON, IDC_MAIN_NEW,
                 IDC_MAIN_LANGUAGES_BUTTON, IDC_MAIN_SOURCE_LANGUAGE, IDC_MAIN_SWAP,
                 IDC_MAIN_TARGET_LANGUAGE, IDC_MAIN_TRANSLATE, IDC_MAIN_FAVORITE, IDC_MAIN_SPEECH,
                 IDC_MAIN_LISTEN_INPUT, IDC_MAIN_LISTEN_OUTPUT, IDC_MAIN_SPLITTER_INPUT,
                 IDC_MAIN_SPLITTER_OUTPUT, IDC_MAIN_LINKS})
    EXPECT_NE(::GetDlgItem(self, id), nullptr) << id;
  // The bar has a button for each service registered in SetUp, although only Alpha is active.
  EXPECT_EQ(window.servicesBar().GetButtonCount(), 3);
  EXPECT_EQ(window.navigationBar().GetButtonCount(), 2);
  EXPECT_EQ(::GetFocus(), window.inputPane().hwnd());
  // The minimum is given for 96 DPI and scaled, so at 144 DPI it would be 525 by 150.
  const SIZE minimum = ui::ScaleSizeForDpi(350, 100);
  EXPECT_EQ(window.GetMinSize().cx, minimum.cx);
  EXPECT_EQ(window.GetMinSize().cy, minimum.cy);
  SaveScreenshot(self, L"main_window");
}

// Every combination of the pane switches keeps the strips in their order,
// without overlap, and gives the panes what is left.
TEST_F(MainWindowTest, PaneSwitchesKeepTheStripsInOrder) {
  // Each bit of the mask is one switch, so 16 values cover every combination. Mask 5, for example,
  // shows the top and services panes and turns the middle pane and back translation off.
  for (int mask = 0; mask < 16; ++mask) {
    Options& options = GetOptions();
    options.show_top_pane = mask & 1;
    options.show_middle_pane = mask & 2;
    options.show_services_pane = mask & 4;
    options.back_translation = mask & 8;
    Open();
    SCOPED_TRACE(mask);
    const RECT client = wingui::GetClientRect(window.hwnd());
    const RECT navigation = Rect(window.navigationBar().hwnd());
    const RECT input = Rect(IDC_MAIN_INPUT);
    const RECT splitter = Rect(IDC_MAIN_SPLITTER_INPUT);
    // The New button stands for the whole middle row when its bottom edge is needed.
    const RECT row = Rect(IDC_MAIN_NEW);
    const RECT output = Rect(IDC_MAIN_OUTPUT);
    const RECT back = Rect(IDC_MAIN_BACK);
    const RECT services = Rect(window.servicesBar().hwnd());
    const int gap = window.gap();
    const int bar = window.barHeight();

    // A strip that is switched off shrinks to height 0 but keeps a position, so its edges can
    // still serve as reference for the controls next to it.
    EXPECT_EQ(Height(navigation), options.show_top_pane ? bar : 0);
    // Below a visible top strip the input pane keeps the normal gap, and without the strip a
    // single pixel remains above it.
    EXPECT_EQ(input.top, navigation.bottom + (options.show_top_pane ? gap : 1));
    EXPECT_EQ(::IsWindowVisible(::GetDlgItem(window.hwnd(), IDC_MAIN_LINKS)) != FALSE,
              options.show_top_pane);
    EXPECT_EQ(splitter.top, input.bottom);
    EXPECT_EQ(::IsWindowVisible(::GetDlgItem(window.hwnd(), IDC_MAIN_TRANSLATE)) != FALSE,
              options.show_middle_pane);
    // Without the middle row the output pane starts right at the splitter, with no gap between
    // them.
    EXPECT_EQ(output.top, options.show_middle_pane ? row.bottom + gap : splitter.bottom);
    // This holds for the empty strip too, so the pane above can be measured from services.top in
    // both cases.
    EXPECT_EQ(services.bottom, client.bottom - gap);
    EXPECT_EQ(Height(services), options.show_services_pane ? bar : 0);
    if (options.back_translation) {
      EXPECT_TRUE(::IsWindowVisible(window.backPane().hwnd()));
      // Only an order is checked here, not an exact distance, which leaves room for what lies
      // between the two panes.
      EXPECT_GE(back.top, output.bottom);
      EXPECT_EQ(back.bottom, services.top - gap);
      EXPECT_GT(Height(back), 0);
    } else {
      EXPECT_FALSE(::IsWindowVisible(window.backPane().hwnd()));
      // With back translation off the output pane takes over the space down to the services strip.
      EXPECT_EQ(output.bottom, services.top - gap);
    }
    EXPECT_GT(Height(output), 0);
    EXPECT_EQ(input.left, output.left);
    EXPECT_EQ(input.right, output.right);
    // Without the top strip the menu button floats in the input pane's corner.
    HWND menu = ::GetDlgItem(window.hwnd(), IDC_MAIN_MENU_BUTTON);
    const RECT button = Rect(menu);
    EXPECT_TRUE(::IsWindowVisible(menu));
    if (!options.show_top_pane) {
      EXPECT_EQ(button.top, input.top + 2 * gap);
      EXPECT_EQ(button.left, Rect(IDC_MAIN_LISTEN_INPUT).left);
    } else {
      EXPECT_EQ(button.top, gap);
      EXPECT_EQ(button.right, input.right);
    }
    // With both switched on, the back pane must keep at least the height of one bar and not be
    // squeezed to a sliver.
    if (options.back_translation && options.show_services_pane) {
      EXPECT_GE(Height(back), bar);
    }
    SaveScreenshot(window.hwnd(), L"panes_" + std::to_wstring(mask));
    // SetUp runs once for all 16 rounds, so the window is closed here for the next Open to build
    // it from the new switches.
    window.Close();
    testing_support::PumpPending();
  }
}

TEST_F(MainWindowTest, ResizingGrowsThePanesInProportion) {
  GetOptions().back_translation = true;
  Open();
  const RECT before[] = {Rect(IDC_MAIN_INPUT), Rect(IDC_MAIN_OUTPUT), Rect(IDC_MAIN_BACK)};
  const RECT rowBefore = Rect(IDC_MAIN_TRANSLATE);
  const RECT frame = wingui::GetWindowRect(window.hwnd());
  const int grow = 300;
  ::SetWindowPos(window.hwnd(), nullptr, 0, 0, frame.right - frame.left + 100,
                 frame.bottom - frame.top + grow, SWP_NOMOVE | SWP_NOZORDER);
  testing_support::PumpPending();
  const RECT after[] = {Rect(IDC_MAIN_INPUT), Rect(IDC_MAIN_OUTPUT), Rect(IDC_MAIN_BACK)};
  int total = 0;
  for (const RECT& rect : before) total += Height(rect);
  int grown = 0;
  for (int i = 0; i < 3; ++i) {
    // The strips keep their height, so the 300 extra pixels go to the three panes according to
    // their share. A pane of 120 out of a total of 400 should become 120 * 1.75 = 210.
    const double expected = Height(before[i]) * (1.0 + static_cast<double>(grow) / total);
    // Heights are whole pixels, so rounding may move each pane a little off the exact share.
    EXPECT_NEAR(Height(after[i]), expected, 3.0) << i;
    // Width isn't shared out: the panes lie above each other and each takes the full 100 pixels.
    EXPECT_EQ(after[i].right - after[i].left, before[i].right - before[i].left + 100);
    grown += Height(after[i]) - Height(before[i]);
  }
  EXPECT_NEAR(grown, grow, 3);
  const RECT rowAfter = Rect(IDC_MAIN_TRANSLATE);
  EXPECT_EQ(Height(rowAfter), Height(rowBefore));
  EXPECT_EQ(rowAfter.top, Rect(IDC_MAIN_SPLITTER_INPUT).bottom);
  EXPECT_EQ(rowAfter.right, rowBefore.right + 100);
}

TEST_F(MainWindowTest, ShortPaneHidesItsFloatingButtons) {
  Open();
  HWND listen = ::GetDlgItem(window.hwnd(), IDC_MAIN_LISTEN_INPUT);
  EXPECT_TRUE(::IsWindowVisible(listen));
  // The splitter pulled up until the input pane is too short for the button.
  window.inputSplitter().SetPosition(2 * window.inset());
  testing_support::PumpPending();
  EXPECT_FALSE(::IsWindowVisible(listen));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window.hwnd(), IDC_MAIN_SPEECH)));
  // Hiding must not be final. Once the pane is tall enough the button returns, placed one inset
  // above the pane's new bottom edge.
  window.inputSplitter().SetPosition(200);
  testing_support::PumpPending();
  EXPECT_TRUE(::IsWindowVisible(listen));
  const RECT input = Rect(IDC_MAIN_INPUT);
  EXPECT_EQ(Rect(listen).bottom, input.bottom - window.inset());
}

TEST_F(MainWindowTest, HistoryOffStartsTheLinkLineAtThePane) {
  GetOptions().enable_history = false;
  Open();
  EXPECT_FALSE(::IsWindowVisible(window.navigationBar().hwnd()));
  // With the navigation bar hidden, the links move left to one gap inside the edge of the input
  // pane.
  EXPECT_EQ(Rect(IDC_MAIN_LINKS).left, Rect(IDC_MAIN_INPUT).left + window.gap());
}

}  // namespace
}  // namespace main_window_tests

namespace main_window_tests {
namespace {

TEST_F(MainWindowTest, DoubleClicksToggleTheStrips) {
  Open();
  Options& options = GetOptions();
  // The click lands one pixel above the input pane, between it and the top strip, because a click
  // on a child control would not reach the main window.
  const RECT input = wingui::GetChildRect(window.inputPane().hwnd());
  ::SendMessageW(window.hwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(input.right / 2, input.top - 1));
  EXPECT_FALSE(options.show_top_pane);
  // The client area is read again since hiding the top strip may have changed the layout. Its last
  // pixel row lies in the gap under the services strip.
  const RECT client = wingui::GetClientRect(window.hwnd());
  ::SendMessageW(window.hwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, client.bottom - 1));
  EXPECT_FALSE(options.show_services_pane);
  // On splitter 1 the middle row goes, and the splitter does not centre itself.
  const int position = window.inputSplitter().GetPosition();
  // The reply 1 tells the splitter that its parent has dealt with the double click.
  EXPECT_EQ(::SendMessageW(window.hwnd(), WM_SPLITTER_DBLCLK,
                           reinterpret_cast<WPARAM>(window.inputSplitter().hwnd()), 0),
            1);
  EXPECT_FALSE(options.show_middle_pane);
  EXPECT_EQ(window.inputSplitter().GetPosition(), position);
}

// A picture for the contact sheet, with the German pack's texts.
TEST_F(MainWindowTest, ContactSheetInGerman) {
  // Skipping returns before the language pack is loaded, so nothing needs undoing on that path.
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  Open();
  Type(L"The house is small.");
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(window.hwnd(), L"main-de"));
  // The language pack is shared by the whole process, and later tests compare English texts.
  GetLanguagePack().Clear();
}

}  // namespace
}  // namespace main_window_tests
