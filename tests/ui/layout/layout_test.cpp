/*
 * Tests child window placement on two levels. The rule tests compute single rectangles from an
 * initial size, a current size and the rectangle at registration; the manager tests resize a real
 * hidden window and read back where its children went. Expected places are derived from the
 * registered rectangle and size, not from the previous layout, except where a rule follows another
 * child. LayoutWindow connects the two by handing messages to the manager first, and it counts
 * layouts and records the messages that get through to the window.
 */
#include "ui/layout/layout_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gui/mixin.h"
#include "tests/ui/rect_printing.h"
#include "platform/gui/window.h"
#include "platform/gui/window_util.h"
#include "ui/layout/layout_item.h"
#include "ui/layout/layout_rule.h"

namespace {

using layout::kEdgeBottom;
using layout::kEdgeLeft;
using layout::kEdgeRight;
using layout::kEdgeTop;
using layout::LayoutProportionalRule;
using layout::LayoutRatioRule;
using layout::LayoutRelativeRule;
using layout::RulePtr;

constexpr wchar_t kLayoutTestClass[] = L"VerbalynxTest_Layout";

// A hidden frameless window (window and client rectangle alike) whose
// children are placed by the manager.
class LayoutWindow : public wingui::Window, public layout::LayoutManager<LayoutWindow> {
 public:
  int layouts = 0;
  SIZE minSize = {0, 0};
  // Messages that the manager did not consume, in order of arrival.
  std::vector<UINT> own;

  HWND CreateHidden(int width, int height) {
    wingui::WindowClassInfo info;
    info.name = kLayoutTestClass;
    wingui::RegisterWindowClass(info);
    wingui::CreateArgs args;
    args.className = kLayoutTestClass;
    args.style = WS_POPUP;
    args.x = 0;
    args.y = 0;
    args.width = width;
    args.height = height;
    return Create(args);
  }
  // Takes edges in client coordinates and turns them into the position and size CreateWindowExW
  // wants. For a child window the menu argument carries the control id, by which the tests can
  // later name the child instead of using its handle.
  HWND AddChild(int id, RECT rect) {
    return ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                             rect.right - rect.left, rect.bottom - rect.top, hwnd(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void Resize(int width, int height) {
    ::SetWindowPos(hwnd(), nullptr, 0, 0, width, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Destroying the window here, while this object is still whole, lets the messages sent during
  // destruction reach ProcessMessage with its members alive. After this body the object would
  // already be reduced to its base classes.
  ~LayoutWindow() override { Destroy(); }

  void OnLayout() override { ++layouts; }
  SIZE GetMinSize() override { return minSize; }

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    // A true result ends the handling here and leaves the message out of the record. The manager
    // therefore has to return false for WM_SIZE and WM_GETMINMAXINFO, which the tests look for in
    // own.
    if (wingui::ChainMixins<layout::LayoutManager<LayoutWindow>>(*this, msg, wparam, lparam,
                                                                 result))
      return true;
    own.push_back(msg);
    return Window::ProcessMessage(msg, wparam, lparam, result);
  }
};

RECT ChildRect(HWND child) { return wingui::GetChildRect(child); }

// The argument type picks the constructor: a double is the ratio itself, while an int names an
// edge from which the ratio is derived. Passing 1 instead of 1.0 would therefore mean something
// else.
RulePtr Ratio(double ratio) { return std::make_unique<LayoutRatioRule>(ratio); }
RulePtr EdgeRatio(int edge) { return std::make_unique<LayoutRatioRule>(edge); }
RulePtr Proportional(int origin) { return std::make_unique<LayoutProportionalRule>(origin); }

TEST(LayoutRuleTest, RatioFromEdgeFollowsTheFarSideOnlyForRightAndBottom) {
  EXPECT_EQ(LayoutRatioRule(kEdgeLeft).ratio(), 0.0f);
  EXPECT_EQ(LayoutRatioRule(kEdgeTop).ratio(), 0.0f);
  EXPECT_EQ(LayoutRatioRule(kEdgeRight).ratio(), 1.0f);
  EXPECT_EQ(LayoutRatioRule(kEdgeBottom).ratio(), 1.0f);
  // A number that names neither right nor bottom gives 0, as left and top do.
  EXPECT_EQ(LayoutRatioRule(7).ratio(), 0.0f);
  EXPECT_EQ(LayoutRatioRule(0.5).ratio(), 0.5f);
}

struct RuleCase {
  const char* name;
  double left, top, right, bottom;  // < 0: no rule; >= 10: proportional with origin value - 10
  SIZE now;
  RECT expected;
};

// Code 1.0 is a ratio, 10 is a proportional rule with origin 0, 110 one with origin 100, and 310
// one with origin 300. A null rule leaves the edge to be completed from the others.
RulePtr MakeRule(double code) {
  if (code < 0) return nullptr;
  if (code >= 10) return Proportional(static_cast<int>(code - 10));
  return Ratio(code);
}

// The child stands at {10, 20, 110, 60} in a 300 x 200 client area.
TEST(LayoutRuleTest, ItemRectFromRulesAndCompletion) {
  const SIZE initial{300, 200};
  const RECT start{10, 20, 110, 60};
  // A ratio rule shifts its edge by the ratio times the growth of the client area. Growing from
  // 300 to 500 with ratio 1 takes the right edge from 110 to 310; a left edge without a rule
  // follows to 210, which keeps the width of 100. Shrinking to 297 with ratio 0.5 gives -1.5, cut
  // to -1, hence 9. For the proportional bottom with origin 0 the factor is 300 / 200 = 1.5, so
  // the height grows from 40 to 60 and the edge lands at 80.
  const RuleCase cases[] = {
      {"no rules keeps the rectangle", -1, -1, -1, -1, {500, 400}, {10, 20, 110, 60}},
      {"right 1.0 alone moves and keeps the width",
       -1,
       -1,
       1.0,
       -1,
       {500, 200},
       {210, 20, 310, 60}},
      {"left 0 and right 1 stretch", 0.0, -1, 1.0, -1, {500, 200}, {10, 20, 310, 60}},
      {"left 1.0 alone moves and keeps the width", 1.0, -1, -1, -1, {350, 200}, {60, 20, 160, 60}},
      {"half ratios keep the child centred", 0.5, 0.5, 0.5, 0.5, {400, 300}, {60, 70, 160, 110}},
      {"bottom 1.0 alone moves down", -1, -1, -1, 1.0, {300, 250}, {10, 70, 110, 110}},
      {"top 0 and bottom 1 stretch", -1, 0.0, -1, 1.0, {300, 250}, {10, 20, 110, 110}},
      {"shrinking truncates toward zero", -1, -1, 0.5, -1, {297, 200}, {9, 20, 109, 60}},
      {"shrinking moves a right-anchored child", -1, -1, 1.0, 1.0, {250, 150}, {-40, -30, 60, 10}},
      // Origin 100: (500 - 100) / (300 - 100) = 2, the width 100 doubles from the left edge.
      {"proportional right doubles the width", 0.0, -1, 110, -1, {500, 200}, {10, 20, 210, 60}},
      {"proportional right after a moving left", 1.0, -1, 110, -1, {500, 200}, {210, 20, 410, 60}},
      {"proportional left anchors at the right", 110, -1, 0.0, -1, {500, 200}, {-90, 20, 110, 60}},
      {"proportional bottom", -1, 0.0, -1, 10, {300, 300}, {10, 20, 110, 80}},
      {"proportional origin at the initial size keeps the extent",
       0.0,
       -1,
       310,
       -1,
       {500, 200},
       {10, 20, 110, 60}},
  };
  for (const RuleCase& c : cases) {
    LayoutItem item;
    item.left = MakeRule(c.left);
    item.top = MakeRule(c.top);
    item.right = MakeRule(c.right);
    item.bottom = MakeRule(c.bottom);
    item.initialRect = start;
    // No parent window is needed, as these rules work from sizes alone. In the last case the
    // origin equals the initial width, so the divisor 300 - 300 would be zero and the extent is
    // kept instead.
    EXPECT_EQ(layout::ComputeItemRect(nullptr, item, initial, c.now), c.expected) << c.name;
  }
}

TEST(LayoutRuleTest, RelativeRuleFollowsAnotherChild) {
  LayoutWindow window;
  ASSERT_NE(window.CreateHidden(300, 200), nullptr);
  HWND neighbour = window.AddChild(1, {200, 30, 260, 90});
  ASSERT_NE(neighbour, nullptr);
  const RECT start{10, 20, 110, 60};
  const SIZE size{300, 200};
  // The offset is a gap kept from the neighbour at {200, 30, 260, 90}: a right edge ends at 200 -
  // 4 = 196, a left edge starts at 260 + 4 = 264, and a bottom edge ends at 30 - 2 = 28.
  struct {
    int edge, side, offset;
    LONG expected;
  } cases[] = {
      {kEdgeRight, kEdgeLeft, 4, 196},  // ends 4 pixels before the neighbour
      {kEdgeLeft, kEdgeRight, 4, 264},
      {kEdgeTop, kEdgeBottom, 0, 90},
      {kEdgeBottom, kEdgeTop, 2, 28},
  };
  for (const auto& c : cases) {
    RECT rect = start;
    // Both sizes are the same, so the neighbour alone can move the edge.
    LayoutRelativeRule(neighbour, c.side, c.offset)
        .Apply(window.hwnd(), c.edge, size, size, start, rect);
    EXPECT_EQ(layout::EdgeOf(rect, c.edge), c.expected) << c.edge << "/" << c.side;
  }
  // A neighbour that is gone leaves the edge where it was.
  ::DestroyWindow(neighbour);
  RECT rect = start;
  LayoutRelativeRule(neighbour, kEdgeLeft, 4)
      .Apply(window.hwnd(), kEdgeRight, size, size, start, rect);
  EXPECT_EQ(rect, start);
}

TEST(LayoutManagerTest, ResizeMovesChildrenFromTheirRegisteredPlaces) {
  LayoutWindow window;
  ASSERT_NE(window.CreateHidden(300, 200), nullptr);
  HWND stretch = window.AddChild(10, {10, 20, 110, 60});
  HWND button = window.AddChild(11, {200, 150, 290, 190});
  HWND label = window.AddChild(12, {10, 150, 190, 190});
  ASSERT_TRUE(window.AddControl(stretch, EdgeRatio(kEdgeLeft), EdgeRatio(kEdgeTop),
                                EdgeRatio(kEdgeRight), EdgeRatio(kEdgeBottom)));
  ASSERT_TRUE(
      window.AddControl(11, nullptr, nullptr, EdgeRatio(kEdgeRight), EdgeRatio(kEdgeBottom)));
  // The label's right edge keeps 4 pixels before the button wherever it went.
  ASSERT_TRUE(window.AddControl(label, EdgeRatio(kEdgeLeft), nullptr,
                                std::make_unique<LayoutRelativeRule>(button, kEdgeLeft, 4),
                                EdgeRatio(kEdgeBottom)));
  // The initial size is the client area at registration, and later growth is measured from it.
  EXPECT_EQ(window.initial_size().cx, 300);
  EXPECT_EQ(window.initial_size().cy, 200);
  EXPECT_EQ(wingui::GetStyle(window.hwnd()) & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
            static_cast<DWORD>(WS_CLIPCHILDREN | WS_CLIPSIBLINGS));

  const int layouts = window.layouts;
  window.Resize(400, 260);
  // The window grew by 100 x 60. The stretched child gains both on its far edges, the button moves
  // by both, and the label ends at the button's new left edge less the gap, 300 - 4 = 296.
  EXPECT_EQ(ChildRect(stretch), (RECT{10, 20, 210, 120}));
  EXPECT_EQ(ChildRect(button), (RECT{300, 210, 390, 250}));
  EXPECT_EQ(ChildRect(label), (RECT{10, 210, 296, 250}));
  EXPECT_GT(window.layouts, layouts);
  // The manager lets the window see the size change too.
  EXPECT_NE(std::find(window.own.begin(), window.own.end(), static_cast<UINT>(WM_SIZE)),
            window.own.end());

  // Back to the first size: everything returns, nothing drifts.
  window.Resize(300, 200);
  EXPECT_EQ(ChildRect(stretch), (RECT{10, 20, 110, 60}));
  EXPECT_EQ(ChildRect(button), (RECT{200, 150, 290, 190}));
  // The label's right edge is 196, not the 190 it was created with, because its rule places it 4
  // pixels before the button at 200 whatever the registered edge was.
  EXPECT_EQ(ChildRect(label), (RECT{10, 150, 196, 190}));
}

TEST(LayoutManagerTest, MinimizeKeepsTheLayoutAndRestoreRedoesIt) {
  LayoutWindow window;
  ASSERT_NE(window.CreateHidden(300, 200), nullptr);
  HWND child = window.AddChild(10, {10, 20, 110, 60});
  ASSERT_TRUE(window.AddControl(child, nullptr, nullptr, EdgeRatio(kEdgeRight), nullptr));
  LRESULT result = 0;
  const int layouts = window.layouts;
  // What a minimize reports: a zero client area.
  window.ProcessWindowMessage(window.hwnd(), WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0), result);
  // Laying out for a zero width would have moved the right-anchored child 300 pixels to the left.
  EXPECT_EQ(window.layouts, layouts);
  EXPECT_EQ(ChildRect(child), (RECT{10, 20, 110, 60}));
  ::SetWindowPos(window.hwnd(), nullptr, 0, 0, 350, 200,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  // The restore is reported by hand. Because places come from the registered rectangle, a layout
  // that has already run for this width does no harm: the child still moves by 350 - 300 = 50 in
  // total.
  window.ProcessWindowMessage(window.hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(350, 200), result);
  EXPECT_GT(window.layouts, layouts);
  EXPECT_EQ(ChildRect(child), (RECT{60, 20, 160, 60}));
}

TEST(LayoutManagerTest, MinimumTrackingSizeComesFromTheWindow) {
  LayoutWindow window;
  window.minSize = {525, 150};
  ASSERT_NE(window.CreateHidden(300, 200), nullptr);
  // The structure starts at zero, so the minimum read below has to be written by the handling of
  // the message.
  MINMAXINFO info = {};
  ::SendMessageW(window.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 525);
  EXPECT_EQ(info.ptMinTrackSize.y, 150);
  EXPECT_NE(std::find(window.own.begin(), window.own.end(), static_cast<UINT>(WM_GETMINMAXINFO)),
            window.own.end());
}

TEST(LayoutManagerTest, ClearMeasuresAgainFromTheSizeAtReRegistration) {
  LayoutWindow window;
  ASSERT_NE(window.CreateHidden(300, 200), nullptr);
  HWND child = window.AddChild(10, {10, 20, 110, 60});
  ASSERT_TRUE(window.AddControl(child, nullptr, nullptr, EdgeRatio(kEdgeRight), nullptr));
  window.Resize(400, 200);
  // With only the right edge anchored, the growth of 100 moves the child and keeps its width.
  EXPECT_EQ(ChildRect(child), (RECT{110, 20, 210, 60}));

  window.Clear();
  EXPECT_TRUE(window.items().empty());
  // Registering again takes the child's present rectangle {110, 20, 210, 60} and the present width
  // of 400 as the new start. The later growth of 50 then stretches only the right edge, from 210
  // to 260, as ratio 0 holds the left edge.
  ASSERT_TRUE(
      window.AddControl(child, EdgeRatio(kEdgeLeft), nullptr, EdgeRatio(kEdgeRight), nullptr));
  EXPECT_EQ(window.initial_size().cx, 400);
  window.Resize(450, 200);
  EXPECT_EQ(ChildRect(child), (RECT{110, 20, 260, 60}));
}

TEST(LayoutManagerTest, ChildRectAndOffsetByIdOrWindow) {
  LayoutWindow window;
  ASSERT_NE(window.CreateHidden(300, 200), nullptr);
  HWND child = window.AddChild(10, {10, 20, 110, 60});
  RECT rect;
  ASSERT_TRUE(window.GetChildRect(10, rect));
  EXPECT_EQ(rect, (RECT{10, 20, 110, 60}));
  // The offset is vertical and adds up: 15 and then -5 move the child from 20 to 30. It also works
  // for a child that was never registered with AddControl.
  EXPECT_TRUE(window.OffsetControl(10, 15));
  EXPECT_TRUE(window.OffsetControl(child, -5));
  ASSERT_TRUE(window.GetChildRect(child, rect));
  EXPECT_EQ(rect, (RECT{10, 30, 110, 70}));
  // Unknown ids fail without touching anything.
  EXPECT_FALSE(window.GetChildRect(99, rect));
  EXPECT_FALSE(window.OffsetControl(99, 5));
  EXPECT_FALSE(window.AddControl(99, nullptr, nullptr, nullptr, nullptr));
  // Neither the offsets nor the failed AddControl left an item behind.
  EXPECT_TRUE(window.items().empty());
}

}  // namespace
