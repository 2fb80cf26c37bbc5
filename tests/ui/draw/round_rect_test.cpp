#include "ui/draw/round_rect.h"

#include <gtest/gtest.h>

#include "tests/ui/draw/canvas.h"

namespace {

using draw_test::Canvas;

TEST(RoundRect, CornerKindsRoundTheirCornersOnly) {
  // Points just inside each corner of a 0..39 outline: outside an arc of
  // diameter 20, inside a square corner. Whole pixels, since hit tests may
  // sample pixel centres.
  const Gdiplus::PointF probes[4] = {{1, 1}, {38, 1}, {38, 38}, {1, 38}};
  struct Case {
    int kind;
    bool rounded[4];  // top left, top right, bottom right, bottom left
  } cases[] = {
      {ui::kRoundAll, {true, true, true, true}},      {ui::kRoundTop, {true, true, false, false}},
      {ui::kRoundLeft, {true, false, false, true}},   {ui::kRoundRight, {false, true, true, false}},
      {ui::kRoundBottom, {false, false, true, true}}, {9, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Gdiplus::GraphicsPath path;
    ui::RoundRectPath(path, Gdiplus::RectF(0, 0, 40, 40), 20, c.kind);
    Gdiplus::RectF bounds;
    path.GetBounds(&bounds);
    EXPECT_FLOAT_EQ(0, bounds.X);
    EXPECT_FLOAT_EQ(39, bounds.Width);
    EXPECT_FLOAT_EQ(39, bounds.Height);
    EXPECT_TRUE(path.IsVisible(20, 20));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(!c.rounded[i], path.IsVisible(probes[i]) != FALSE) << "corner " << i;
    }
  }
}

TEST(RoundRect, ArcIsLimitedByTheRectangleAndZeroGivesSquareCorners) {
  Gdiplus::GraphicsPath path;
  // The arc shrinks to the height less one, 11: a circle of radius 5.5.
  ui::RoundRectPath(path, Gdiplus::RectF(2, 3, 60, 12), 100, ui::kRoundAll);
  Gdiplus::RectF bounds;
  path.GetBounds(&bounds);
  EXPECT_FLOAT_EQ(2, bounds.X);
  EXPECT_FLOAT_EQ(3, bounds.Y);
  EXPECT_FLOAT_EQ(59, bounds.Width);
  EXPECT_FLOAT_EQ(11, bounds.Height);
  EXPECT_TRUE(path.IsVisible(30, 9));
  EXPECT_TRUE(path.IsVisible(8, 4));
  EXPECT_FALSE(path.IsVisible(3, 4));

  ui::RoundRectPath(path, Gdiplus::RectF(0, 0, 40, 40), 0, ui::kRoundAll);
  EXPECT_TRUE(path.IsVisible(1, 1));
  EXPECT_TRUE(path.IsVisible(38, 38));
}

TEST(RoundRect, GradientFillRunsTopToBottomInsideTheCorners) {
  Canvas canvas(20, 20);
  {
    Gdiplus::Graphics graphics(canvas.dc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    ui::FillRoundRectGradient(graphics, Gdiplus::RectF(0, 0, 20, 20), 5, RGB(255, 0, 0),
                              RGB(0, 0, 255), ui::kRoundAll);
  }
  COLORREF top = canvas.Pixel(10, 1), bottom = canvas.Pixel(10, 17);
  EXPECT_GT(GetRValue(top), GetBValue(top));
  EXPECT_GT(GetBValue(bottom), GetRValue(bottom));
  EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(0, 0));
  EXPECT_EQ(RGB(255, 255, 255), canvas.Pixel(19, 10));  // the outline is one pixel narrower
}

TEST(RoundRect, ColourValuesBecomeOpaqueArgb) {
  EXPECT_EQ(0xFF112233u, ui::ColorRefToArgb(0x00332211));
  EXPECT_EQ(0xFF000000u, ui::ColorRefToArgb(0));
  EXPECT_EQ(0xFFFFFFFFu, ui::ColorRefToArgb(static_cast<COLORREF>(-1)));
}

}  // namespace
