/*
 * Drives a strip of buttons with mouse messages and checks which buttons end up selected and which
 * notices reach the host window. The fixture makes a new host and strip for each of its tests.
 * Click presses and releases; Take hands over the recorded notices of one kind and removes them,
 * so a later Count sees only new ones. The last tests paint into a canvas and compare its pixels
 * with colours and frames of the theme.
 */
#include "ui/controls/buttons_control.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include "foundation/window_messages.h"
#include "host_window.h"
#include "tests/support/message_pump.h"
#include "ui/skin/themed_frame.h"
#include "ui/theme/color_theme.h"

namespace {

using controls::ButtonInfo;
using controls::ButtonsControl;
using controls_test::Click;
using controls_test::HostWindow;
using controls_test::Notice;

class ButtonsControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host.CreateHost(300, 100), nullptr);
    ASSERT_TRUE(bar.Create(host.hwnd(), RECT{0, 0, 99, 24}, 10));
    // 99 pixels for three buttons: columns of 33, the last ending at the edge.
  }
  void AddThree() {
    for (int id : {1, 2, 3}) bar.AddButton(id, L"", L"", nullptr);
  }
  std::vector<int> Selected() const {
    std::vector<ButtonInfo*> checked;
    bar.GetCheckedButtons(checked);
    std::vector<int> ids;
    for (ButtonInfo* button : checked) ids.push_back(button->id);
    return ids;
  }
  // The x of a point inside the button with that index.
  static int Inside(int index) { return index * 33 + 10; }

  HostWindow host;
  // Declared after the host, so it is destroyed first, while the host object still exists.
  ButtonsControl bar;
};

TEST(ButtonInfoTest, StateChangesTellWhetherTheWordChanged) {
  ButtonInfo button;
  EXPECT_EQ(button.id, -1);
  // SetState adds bits and removes none, so setting the selected bit again changes nothing.
  // HasState asks for all the given bits at once. ModifyState takes the bits to clear first, then
  // those to set.
  EXPECT_TRUE(button.SetState(controls::kButtonSelected | controls::kButtonPressed));
  EXPECT_FALSE(button.SetState(controls::kButtonSelected));
  EXPECT_TRUE(button.HasState(controls::kButtonSelected | controls::kButtonPressed));
  EXPECT_FALSE(button.HasState(controls::kButtonSelected | controls::kButtonDisabled));
  EXPECT_TRUE(button.ModifyState(controls::kButtonPressed, controls::kButtonDisabled));
  EXPECT_EQ(button.state, DWORD{controls::kButtonSelected | controls::kButtonDisabled});
  EXPECT_FALSE(button.ClearState(controls::kButtonPressed));
  // placement packs the side into the low word and the width into the high one.
  button.placement = MAKELONG(controls::kButtonRight, 24);
  EXPECT_EQ(button.side(), controls::kButtonRight);
  EXPECT_EQ(button.width(), 24);
}

TEST_F(ButtonsControlTest, HitTestLeavesEachFirstColumnAndTheRestOverToNobody) {
  // The strip is now 100 wide: 100 / 3 gives columns of 33 and leaves pixel 99 over. The button at
  // index i answers from 33 * i + 1 to 33 * i + 32, so 0, 33 and 66 hit nothing.
  ASSERT_TRUE(::SetWindowPos(bar.hwnd(), nullptr, 0, 0, 100, 24, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(bar.HitTest(POINT{50, 10}), nullptr) << "no buttons, nothing hit";
  AddThree();
  const struct {
    int x;
    int id;
  } cases[] = {{0, -1}, {1, 1},   {32, 1}, {33, -1}, {34, 2},
               {65, 2}, {66, -1}, {67, 3}, {98, 3},  {99, -1}};
  for (const auto& c : cases) {
    ButtonInfo* hit = bar.HitTest(POINT{c.x, 10});
    EXPECT_EQ(hit ? hit->id : -1, c.id) << "x = " << c.x;
  }
  EXPECT_EQ(bar.HitTest(POINT{10, 24}), nullptr) << "below the client area";

  RECT rect;
  // The rectangle of button 2 runs from 33 to 65, and 65 is also the last x that hits it.
  ASSERT_TRUE(bar.GetButtonRect(2, rect));
  EXPECT_EQ(rect.left, 33);
  EXPECT_EQ(rect.right, 65);
  EXPECT_EQ(rect.bottom, 24);
  EXPECT_FALSE(bar.GetButtonRect(7, rect));
  EXPECT_EQ(bar.FindButton(-1), nullptr);
  int index = 0;
  EXPECT_EQ(bar.FindButton(3, &index), bar.GetButtonAt(2));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(bar.GetButtonAt(3), nullptr);
}

TEST_F(ButtonsControlTest, MultipleSelectionLeftMakesOneOnlyRightAddsAndRemovesButKeepsTheLast) {
  AddThree();
  for (int i = 0; i < 3; ++i) bar.GetButtonAt(i)->SetState(controls::kButtonSelected);

  Click(bar.hwnd(), Inside(1), 10);
  EXPECT_EQ(Selected(), std::vector<int>({2}));
  // lparam tells how the choice was made: 0 for a left click, 1 for a right click that toggles.
  // wparam is the strip's handle.
  auto checked = host.Take(WM_SERVICES_CHECKED);
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].wparam, reinterpret_cast<WPARAM>(bar.hwnd()));
  EXPECT_EQ(checked[0].lparam, 0);

  // From {2} the right click on 1 adds it, giving {1, 2}; the next one, on 2, takes that away and
  // leaves {1}.
  Click(bar.hwnd(), Inside(0), 10, WM_RBUTTONDOWN, WM_RBUTTONUP);
  EXPECT_EQ(Selected(), std::vector<int>({1, 2}));
  checked = host.Take(WM_SERVICES_CHECKED);
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].lparam, 1);

  Click(bar.hwnd(), Inside(1), 10, WM_RBUTTONDOWN, WM_RBUTTONUP);
  EXPECT_EQ(Selected(), std::vector<int>({1}));
  EXPECT_EQ(host.Take(WM_SERVICES_CHECKED).size(), 1u);

  // The only active service cannot be removed, nor chosen again.
  Click(bar.hwnd(), Inside(0), 10, WM_RBUTTONDOWN, WM_RBUTTONUP);
  Click(bar.hwnd(), Inside(0), 10);
  EXPECT_EQ(Selected(), std::vector<int>({1}));
  EXPECT_EQ(host.Count(WM_SERVICES_CHECKED), 0u);
  EXPECT_FALSE(bar.HasMultipleChecked());
}

TEST_F(ButtonsControlTest, SingleSelectionIgnoresAClickOnTheSelectedButton) {
  bar.SetMode(controls::kSingleSelection);
  AddThree();
  // Checking from code sends no notice: the count below is still 0 after this call and the click.
  bar.CheckButton(1);
  EXPECT_EQ(Selected(), std::vector<int>({1}));
  Click(bar.hwnd(), Inside(0), 10);
  EXPECT_EQ(host.Count(WM_SERVICES_CHECKED), 0u);
  // Here the right button selects like the left one: 3 replaces 1 instead of joining it.
  Click(bar.hwnd(), Inside(2), 10, WM_RBUTTONDOWN, WM_RBUTTONUP);
  EXPECT_EQ(Selected(), std::vector<int>({3}));
  auto checked = host.Take(WM_SERVICES_CHECKED);
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_EQ(checked[0].lparam, 0) << "only the multiple mode toggles";
}

TEST_F(ButtonsControlTest, PushButtonsReportWhichMouseButtonAndTheMiddleButtonReportsTheService) {
  bar.SetPushMode();
  AddThree();
  Click(bar.hwnd(), Inside(2), 10);
  Click(bar.hwnd(), Inside(0), 10, WM_RBUTTONDOWN, WM_RBUTTONUP);
  auto clicks = host.Take(WM_BUTTON_CLICKED);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].buttonId, 3);
  EXPECT_EQ(clicks[0].mouseButton, controls::kMouseLeft);
  EXPECT_EQ(clicks[0].control, bar.hwnd());
  EXPECT_EQ(clicks[1].buttonId, 1);
  EXPECT_EQ(clicks[1].mouseButton, controls::kMouseRight);
  EXPECT_TRUE(Selected().empty()) << "push buttons select nothing";

  bar.SetMode(controls::kMultipleSelection);
  Click(bar.hwnd(), Inside(1), 10, WM_MBUTTONDOWN, WM_MBUTTONUP);
  auto service = host.Take(WM_SERVICE_CLICKED);
  ASSERT_EQ(service.size(), 1u);
  EXPECT_EQ(service[0].wparam, reinterpret_cast<WPARAM>(bar.hwnd()));
  EXPECT_EQ(service[0].buttonId, 2);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(host.Count(WM_SERVICES_CHECKED), 0u);
}

TEST_F(ButtonsControlTest, APressReleasedElsewhereOrOnADisabledButtonSendsNothing) {
  bar.SetPushMode();
  AddThree();
  bar.GetButtonAt(2)->SetState(controls::kButtonDisabled);

  // A press alone marks the button and takes the mouse capture, so the release reaches the strip
  // even when it happens outside.
  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONDOWN, Inside(0), 10, MK_LBUTTON);
  EXPECT_EQ(bar.pressedId(), 1);
  EXPECT_TRUE(bar.GetButtonAt(0)->HasState(controls::kButtonPressed));
  EXPECT_EQ(::GetCapture(), bar.hwnd());
  // Let go over button 2: the press on 1 is dropped, its pressed state and the capture go, and no
  // click is sent.
  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONUP, Inside(1), 10);
  EXPECT_FALSE(bar.GetButtonAt(0)->HasState(controls::kButtonPressed));
  EXPECT_NE(::GetCapture(), bar.hwnd());

  // On the disabled button even the press is not taken, so pressedId is -1.
  Click(bar.hwnd(), Inside(2), 10);
  EXPECT_EQ(bar.pressedId(), -1);
  // A release without its own press is no click either.
  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONUP, Inside(0), 10);
  EXPECT_EQ(host.Count(WM_BUTTON_CLICKED), 0u);
}

TEST_F(ButtonsControlTest, HoldingAMenuButtonTellsTheParentOnceAndTheReleaseStillClicks) {
  bar.SetPushMode();
  AddThree();
  bar.GetButtonAt(1)->hasMenu = true;
  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONDOWN, Inside(1), 10, MK_LBUTTON);
  // The held notice comes from a timer, and WM_TIMER arrives only while messages are dispatched.
  ASSERT_TRUE(testing_support::PumpUntil([&] { return host.Count(WM_BUTTON_HELD) > 0; }));
  auto held = host.Take(WM_BUTTON_HELD);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].buttonId, 2);
  EXPECT_EQ(held[0].wparam, reinterpret_cast<WPARAM>(bar.hwnd()));
  // The timer went with the first notice.
  EXPECT_FALSE(::KillTimer(bar.hwnd(), controls::kButtonHeldTimer));

  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONUP, Inside(1), 10);
  auto clicks = host.Take(WM_BUTTON_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].buttonId, 2);

  // A button without a menu starts no timer.
  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONDOWN, Inside(0), 10, MK_LBUTTON);
  EXPECT_FALSE(::KillTimer(bar.hwnd(), controls::kButtonHeldTimer));
  controls_test::PostMouse(bar.hwnd(), WM_LBUTTONUP, Inside(0), 10);
}

TEST_F(ButtonsControlTest, AParentMayDestroyTheStripWhileHandlingItsClick) {
  AddThree();
  host.onNotice = [&](const Notice& notice) {
    // This runs while the strip is still handling the mouse message, so its window and buttons are
    // gone before that handling returns; what follows the notice there must not use them.
    if (notice.msg == WM_SERVICES_CHECKED) bar.Destroy();
  };
  Click(bar.hwnd(), Inside(1), 10);
  EXPECT_EQ(host.Count(WM_SERVICES_CHECKED), 1u);
  EXPECT_FALSE(bar.IsWindow());
  EXPECT_EQ(bar.GetButtonCount(), 0);
}

TEST_F(ButtonsControlTest, AdjacentButtonWrapsAroundTheFirstSelected) {
  EXPECT_EQ(bar.GetAdjacentButton(true), nullptr);
  AddThree();
  EXPECT_EQ(bar.GetAdjacentButton(false)->id, 1) << "none selected: the first";
  // true steps forward and false back, both around the ends: from 3, forward is 1 and back is 2;
  // from 1, back is 3.
  bar.CheckButton(3);
  EXPECT_EQ(bar.GetAdjacentButton(true)->id, 1);
  EXPECT_EQ(bar.GetAdjacentButton(false)->id, 2);
  bar.ClearSelection();
  bar.CheckButton(1);
  EXPECT_EQ(bar.GetAdjacentButton(false)->id, 3);
}

// Whether the strip's tooltip has a tool for the button.
bool HasTool(const ButtonsControl& bar, int id) {
  TOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  // A tool is found by the pair of window and id, here the strip and the button's id.
  info.hwnd = bar.hwnd();
  info.uId = static_cast<UINT_PTR>(id);
  return ::SendMessageW(bar.toolTipWindow(), TTM_GETTOOLINFOW, 0,
                        reinterpret_cast<LPARAM>(&info)) != FALSE;
}

TEST_F(ButtonsControlTest, ACaptionThatFitsNeedsNoTooltipThatRepeatsIt) {
  ASSERT_TRUE(::SetWindowPos(bar.hwnd(), nullptr, 0, 0, 300, 24, SWP_NOMOVE | SWP_NOZORDER));
  ASSERT_NE(bar.toolTipWindow(), nullptr);
  // Four buttons on 300 pixels get 75 each: room for Go, not for the long caption. Button 1
  // repeats what can be read and 4 has no tooltip text, so neither gets a tool; 3 says something
  // new.
  bar.AddButton(1, L"Go", L"Go", nullptr);
  bar.AddButton(2, L"A caption far too long for a third of the strip",
                L"A caption far too long "
                L"for a third of the strip",
                nullptr);
  bar.AddButton(3, L"Go", L"Goes somewhere", nullptr);
  bar.AddButton(4, L"Go", L"", nullptr);
  EXPECT_FALSE(HasTool(bar, 1));
  EXPECT_TRUE(HasTool(bar, 2));
  EXPECT_TRUE(HasTool(bar, 3));
  EXPECT_FALSE(HasTool(bar, 4));

  // Narrowed, even the short caption no longer fits.
  ASSERT_TRUE(::SetWindowPos(bar.hwnd(), nullptr, 0, 0, 100, 24, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_TRUE(HasTool(bar, 1));
  RECT tool{};
  TOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.hwnd = bar.hwnd();
  info.uId = 2;
  ASSERT_TRUE(
      ::SendMessageW(bar.toolTipWindow(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
  tool = info.rect;
  // 100 / 4 gives columns of 25; the second runs from 25 to 49, one short of the next at 50.
  EXPECT_EQ(tool.left, 25);
  EXPECT_EQ(tool.right, 49);

  bar.RemoveAllButtons();
  EXPECT_EQ(::SendMessageW(bar.toolTipWindow(), TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(ButtonsControlTest, AStripWithoutButtonsPaintsOnlyItsBackground) {
  controls_test::Canvas canvas(99, 24);
  bar.Paint(canvas.dc(), canvas.rect());
  const COLORREF back = theme::GetColorTheme()->ClientBackColor();
  for (POINT p : {POINT{0, 0}, POINT{50, 12}, POINT{98, 23}})
    EXPECT_EQ(canvas.Pixel(p.x, p.y), back);
  bar.SetBackColor(RGB(10, 200, 30));
  bar.Paint(canvas.dc(), canvas.rect());
  EXPECT_EQ(canvas.Pixel(50, 12), RGB(10, 200, 30));
}

// Each face reaches one pixel into the next button; the selected face is
// drawn after the normal ones, so the shared column shows its edge.
TEST_F(ButtonsControlTest, ASelectedButtonLiesOverItsNeighboursEdge) {
  AddThree();
  bar.GetButtonAt(0)->SetState(controls::kButtonSelected);
  controls_test::Canvas strip(99, 24), selected(99, 24), neighbour(99, 24);
  bar.Paint(strip.dc(), strip.rect());
  theme::ColorTheme* theme = theme::GetColorTheme();
  const theme::ButtonColors pressed = theme->GetButtonColors(theme::kStatePressed);
  const theme::ButtonColors normal = theme->GetButtonColors(theme::kStateNormal);
  // Faces are 34 wide in columns of 33: the first covers 0 to 33 and the second starts at 33, so
  // column 33 belongs to both. A selected button is drawn in the pressed colours.
  skin::DrawThemedFrame(selected.dc(), RECT{0, 0, 34, 24}, pressed, skin::kSegmentFirst);
  skin::DrawThemedFrame(neighbour.dc(), RECT{33, 0, 67, 24}, normal, skin::kSegmentMiddle);
  int differsFromNeighbour = 0;
  for (int y = 2; y < 22; ++y) {
    EXPECT_EQ(strip.Pixel(33, y), selected.Pixel(33, y)) << "y = " << y;
    // If both frames had the same edge here, the match above would prove nothing, so at least one
    // row must differ.
    differsFromNeighbour += strip.Pixel(33, y) != neighbour.Pixel(33, y);
  }
  EXPECT_GT(differsFromNeighbour, 0) << "the theme draws both edges alike";
}

}  // namespace
