// The screen-capture selection's arithmetic: handles, the command bar's
// place and the arrow keys.
#include "app/windows/screen_capture/capture_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace windows::capture;

// Checks the arithmetic of a screen selection: handle points and hits, resizing, the places of the
// command bar and the size label, key steps and clipping. Most tests run a table of cases in a
// loop and add the handle, key or corner to the failure message. Handles count from 1, so tables
// are read at handle - 1, and a hit test answers 0 for no handle. Rectangles go through Same
// because RECT has no comparison operator.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(CaptureGeometryTest, HandlesRunClockwiseFromTheTopLeftOnAReversedDrag) {
  const RECT dragged{110, 80, 10, 20};  // drawn from the bottom right up to the top left
  // In order the edges are 10, 20, 110 and 80, which puts the middles at (10 + 110) / 2 = 60 and
  // (20 + 80) / 2 = 50.
  const POINT expected[] = {{10, 20},  {60, 20}, {110, 20}, {110, 50},
                            {110, 80}, {60, 80}, {10, 80},  {10, 50}};
  for (int handle = 1; handle <= kHandleCount; ++handle) {
    const POINT p = HandlePoint(dragged, handle);
    EXPECT_EQ(p.x, expected[handle - 1].x) << handle;
    EXPECT_EQ(p.y, expected[handle - 1].y) << handle;
    // A distance equal to the reach still hits, on both axes at once.
    EXPECT_EQ(HitHandle(dragged, POINT{p.x + 3, p.y - 3}, 3), handle);
  }
  // One pixel too far: 14 - 10 = 4 is more than the reach of 3.
  EXPECT_EQ(HitHandle(dragged, POINT{14, 20}, 3), 0);
  EXPECT_EQ(HitHandle(dragged, POINT{60, 50}, 3), 0);
}

TEST(CaptureGeometryTest, EachHandleMovesOnlyItsEdges) {
  const RECT start{10, 20, 110, 80};
  const POINT to{50, 60};
  // A corner handle moves two edges, a middle one a single edge, and the pointer's other
  // coordinate is ignored: handle 2 takes only the 60 and moves the top from 20 to 60.
  const RECT expected[] = {{50, 60, 110, 80}, {10, 60, 110, 80}, {10, 60, 50, 80},
                           {10, 20, 50, 80},  {10, 20, 50, 60},  {10, 20, 110, 60},
                           {50, 20, 110, 60}, {50, 20, 110, 80}};
  for (int handle = 1; handle <= kHandleCount; ++handle) {
    RECT rect = start;
    ResizeByHandle(rect, handle, to);
    EXPECT_TRUE(Same(rect, expected[handle - 1])) << handle;
  }
}

TEST(CaptureGeometryTest, BarGoesBelowThenAboveThenInside) {
  const RECT screen{0, 0, 1000, 800};
  const SIZE bar{200, 30};
  const int gap = 6;
  // Below: x = 500 - 200 = 300, y = 300 + 6 = 306. Above: y = 500 - 30 - 6 = 464, which needs 36
  // pixels over the selection. Inside: x = 500 - 200 - 6 = 294, y = 800 - 30 - 6 = 764. A negative
  // x becomes 0.
  const struct {
    RECT selection;
    POINT at;
  } cases[] = {
      {{100, 100, 500, 300}, {300, 306}},  // below, right-aligned
      {{10, 100, 150, 300}, {0, 306}},     // never left of the screen
      {{100, 500, 500, 800}, {300, 464}},  // touching the bottom: above
      {{100, 0, 500, 800}, {294, 764}},    // the whole height: inside, moved left
      {{0, 30, 100, 800}, {0, 764}},       // no room above (30 < 36), at the left edge
  };
  for (const auto& c : cases) {
    const POINT at = PlaceBar(c.selection, bar, screen, gap);
    EXPECT_EQ(at.x, c.at.x) << c.selection.left << "," << c.selection.top;
    EXPECT_EQ(at.y, c.at.y) << c.selection.left << "," << c.selection.top;
  }
}

TEST(CaptureGeometryTest, SizeLabelSitsAboveWhenItFitsElseInside) {
  const SIZE label{60, 14};
  // Above takes 14 + 4 = 18 pixels: 26 - 18 = 8 is accepted, while 25 would give 7, so that label
  // goes inside at 25 + 4 = 29.
  EXPECT_EQ(PlaceSizeLabel(RECT{10, 26, 100, 100}, label, 4).y, 8);
  EXPECT_EQ(PlaceSizeLabel(RECT{10, 25, 100, 100}, label, 4).y, 29);
}

TEST(CaptureGeometryTest, ArrowKeysStopAtTheEdgesAndAtOnePixel) {
  const RECT screen{0, 0, 100, 100};
  // Without Shift the whole selection moves by a pixel; with Shift only its right or bottom edge
  // does. A step that is not possible returns false and leaves the rectangle as it was.
  const struct {
    RECT start;
    UINT key;
    bool shift;
    bool moved;
    RECT end;
  } cases[] = {
      {{5, 5, 6, 20}, VK_LEFT, true, false, {5, 5, 6, 20}},  // 1 pixel wide: no shrink
      {{5, 5, 9, 20}, VK_LEFT, true, true, {5, 5, 8, 20}},
      {{0, 5, 9, 20}, VK_LEFT, false, false, {0, 5, 9, 20}},
      {{3, 5, 9, 20}, VK_LEFT, false, true, {2, 5, 8, 20}},
      {{3, 0, 9, 20}, VK_UP, false, false, {3, 0, 9, 20}},
      {{3, 5, 9, 6}, VK_UP, true, false, {3, 5, 9, 6}},
      {{3, 5, 100, 20}, VK_RIGHT, false, false, {3, 5, 100, 20}},
      {{3, 5, 100, 20}, VK_RIGHT, true, false, {3, 5, 100, 20}},
      {{3, 5, 9, 20}, VK_RIGHT, true, true, {3, 5, 10, 20}},
      {{3, 5, 9, 20}, VK_DOWN, false, true, {3, 6, 9, 21}},
      {{3, 5, 9, 100}, VK_DOWN, true, false, {3, 5, 9, 100}},
  };
  for (const auto& c : cases) {
    RECT rect = c.start;
    EXPECT_EQ(StepSelection(rect, c.key, c.shift, screen), c.moved) << c.key << c.shift;
    EXPECT_TRUE(Same(rect, c.end)) << c.key << c.shift;
  }
}

TEST(CaptureGeometryTest, MovingClipsToTheScreen) {
  const RECT screen{0, 0, 100, 100};
  // The move gives 80, -10, 110, 20, and the screen cuts the top to 0 and the right to 100.
  EXPECT_TRUE(Same(OffsetAndClip(RECT{60, 60, 90, 90}, 20, -70, screen), RECT{80, 0, 100, 20}));
  // Moved to 260 the selection lies wholly outside, which has to give the all-zero rectangle.
  EXPECT_TRUE(Same(OffsetAndClip(RECT{60, 60, 90, 90}, 200, 0, screen), RECT{}));
}

}  // namespace
