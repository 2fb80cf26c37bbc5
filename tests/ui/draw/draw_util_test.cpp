/*
 * Runs each drawing helper on a small in-memory canvas and checks single pixels and whole-canvas
 * colour counts. The single pixels fix where the edges lie, and the counts show that nothing else
 * was painted in that colour. Several tests also record the state of the device context before the
 * call and compare it afterwards, since callers keep using the same context.
 */
#include "ui/draw/draw_util.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/ui/draw/canvas.h"
#include "ui/theme/system_colors.h"
#include "ui/theme/ui_fonts.h"

namespace {

using draw_test::Canvas;
using draw_test::Near;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Counts exact matches only, so blended pixels from smoothed text are left out.
int CountColor(const Canvas& canvas, COLORREF color) {
  int count = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) count += canvas.Pixel(x, y) == color;
  }
  return count;
}

TEST(DrawUtil, FillSolidRectFillsExactlyAndKeepsTheBackgroundColour) {
  Canvas canvas(20, 20);
  ::SetBkColor(canvas.dc(), 0x123456);
  // Right and bottom are exclusive: columns 2 to 5 and rows 3 to 7 give 4 * 5 = 20 red pixels. The
  // second call covers x 10 and 11 in one row, so its last two arguments are edges too, not a
  // width and a height.
  ui::FillSolidRect(canvas.dc(), RECT{2, 3, 6, 8}, kRed);
  ui::FillSolidRect(canvas.dc(), 10, 10, 12, 11, kBlue);
  EXPECT_EQ(0x123456u, ::GetBkColor(canvas.dc()));
  EXPECT_EQ(20, CountColor(canvas, kRed));
  EXPECT_EQ(kRed, canvas.Pixel(2, 3));
  EXPECT_EQ(kRed, canvas.Pixel(5, 7));
  EXPECT_EQ(kWhite, canvas.Pixel(6, 7));
  EXPECT_EQ(kWhite, canvas.Pixel(5, 8));
  EXPECT_EQ(2, CountColor(canvas, kBlue));
}

TEST(DrawUtil, FramesAndLinesStayOnTheirPixels) {
  Canvas canvas(20, 20);
  ui::FrameSolidRect(canvas.dc(), RECT{1, 1, 6, 5}, kRed);
  EXPECT_EQ(14, CountColor(canvas, kRed));  // 5 + 5 + 2 + 2
  EXPECT_EQ(kRed, canvas.Pixel(5, 4));
  EXPECT_EQ(kWhite, canvas.Pixel(3, 3));

  // The end point is not drawn: x runs from 2 to 7, which makes six pixels.
  ui::DrawLine(canvas.dc(), 2, 10, 8, 10, kBlue);
  EXPECT_EQ(6, CountColor(canvas, kBlue));
  EXPECT_EQ(kBlue, canvas.Pixel(2, 10));
  EXPECT_EQ(kBlue, canvas.Pixel(7, 10));
  EXPECT_EQ(kWhite, canvas.Pixel(8, 10));
}

TEST(DrawUtil, DrawRectangleIsADottedOutlineWithoutFill) {
  Canvas canvas(40, 20);
  ui::DrawRectangle(canvas.dc(), RECT{2, 2, 38, 18});
  int black = CountColor(canvas, RGB(0, 0, 0));
  EXPECT_GT(black, 10);
  // A solid outline of this 36 x 16 rectangle would have 2 * (36 + 16) - 4 = 100 pixels, the four
  // corners being counted once.
  EXPECT_LT(black, 2 * (36 + 16) - 4);  // gaps between the dots
  for (int x = 3; x < 37; ++x) EXPECT_EQ(kWhite, canvas.Pixel(x, 10));
  EXPECT_EQ(kWhite, canvas.Pixel(38, 10));
}

TEST(DrawUtil, GradientRunsFromFirstToSecondColour) {
  Canvas canvas(32, 32);
  ui::GradientFillRect(canvas.dc(), RECT{0, 0, 32, 32}, kRed, kBlue, false);
  // Over 32 rows the red channel drops by about 8 a row, so the tolerance allows an end row to be
  // roughly one step away from the pure colour.
  EXPECT_TRUE(Near(kRed, canvas.Pixel(16, 0), 8));
  EXPECT_TRUE(Near(kBlue, canvas.Pixel(16, 31), 8));
  EXPECT_EQ(canvas.Pixel(0, 20), canvas.Pixel(31, 20));  // vertical: rows are flat

  ui::GradientFillRect(canvas.dc(), RECT{0, 0, 32, 32}, kRed, kBlue, true);
  EXPECT_TRUE(Near(kRed, canvas.Pixel(0, 16), 8));
  EXPECT_TRUE(Near(kBlue, canvas.Pixel(31, 16), 8));
  EXPECT_EQ(canvas.Pixel(20, 0), canvas.Pixel(20, 31));
}

TEST(DrawUtil, ColouredTextDrawsItsShadowOnlyWhenSetAndRestoresTheContext) {
  Canvas canvas(60, 30);
  HDC dc = canvas.dc();
  ::SetBkMode(dc, OPAQUE);
  ::SetTextColor(dc, 0x010101);
  // The text colour set above differs from the default black, so a helper that merely reset the
  // context to its defaults would fail the comparison below.
  HGDIOBJ font = ::GetCurrentObject(dc, OBJ_FONT);
  const RECT rect = {0, 0, 60, 30};

  ui::DrawColoredText(dc, L"HH", rect, theme::GetDialogFont(), DT_SINGLELINE, kRed, kBlue);
  EXPECT_GT(CountColor(canvas, kRed), 5);
  EXPECT_GT(CountColor(canvas, kBlue), 0);
  EXPECT_EQ(OPAQUE, ::GetBkMode(dc));
  EXPECT_EQ(0x010101u, ::GetTextColor(dc));
  EXPECT_EQ(font, ::GetCurrentObject(dc, OBJ_FONT));

  // The blue of the first call has to be wiped, or the zero count below would fail on old pixels.
  canvas.Clear(kWhite);
  ui::DrawColoredText(dc, L"HH", rect, theme::GetDialogFont(), DT_SINGLELINE, kRed,
                      theme::kNoColor);
  EXPECT_GT(CountColor(canvas, kRed), 5);
  EXPECT_EQ(0, CountColor(canvas, kBlue));
  EXPECT_EQ(kWhite, canvas.Pixel(59, 29));  // transparent background
}

TEST(DrawUtil, MeasureTextGivesTheSingleLineExtentInTheFont) {
  Canvas canvas(4, 4);
  HGDIOBJ font = ::GetCurrentObject(canvas.dc(), OBJ_FONT);
  RECT one = {}, two = {}, lines = {};
  ui::MeasureText(canvas.dc(), theme::GetUiFont(), L"W", one);
  ui::MeasureText(canvas.dc(), theme::GetUiFont(), L"WW", two);
  ui::MeasureText(canvas.dc(), theme::GetUiFont(), L"W\nW", lines);
  EXPECT_EQ(0, one.left);
  EXPECT_EQ(0, one.top);
  EXPECT_GT(one.right, 0);
  EXPECT_GT(one.bottom, 0);
  // One pixel of slack allows for rounding in the text extent.
  EXPECT_NEAR(2 * one.right, two.right, 1);
  EXPECT_EQ(one.bottom, lines.bottom);  // one line whatever the text holds
  EXPECT_EQ(font, ::GetCurrentObject(canvas.dc(), OBJ_FONT));
}

TEST(DrawUtil, PixelPatternIsCentredAndMayStartOutsideASmallRectangle) {
  // Entries of kNoColor leave the canvas pixel as it was, which is why the gap at (13, 12) stays
  // blue.
  const COLORREF X = kRed, _ = theme::kNoColor;
  const COLORREF pattern[] = {X, _, X,  //
                              _, X, _};
  Canvas canvas(20, 20, kBlue);
  ui::DrawPixelPattern(canvas.dc(), RECT{10, 10, 17, 16}, pattern, 3, 2);
  // Left 10 + (7 - 3) / 2, top 10 + (6 - 2) / 2.
  EXPECT_EQ(kRed, canvas.Pixel(12, 12));
  EXPECT_EQ(kBlue, canvas.Pixel(13, 12));
  EXPECT_EQ(kRed, canvas.Pixel(14, 12));
  EXPECT_EQ(kRed, canvas.Pixel(13, 13));
  EXPECT_EQ(3, CountColor(canvas, kRed));

  canvas.Clear(kBlue);
  const COLORREF full[9] = {X, X, X, X, X, X, X, X, X};
  // A 3 x 3 pattern in a 1 x 1 rectangle starts at 5 + (1 - 3) / 2 = 4 and reaches 6 on both axes,
  // so it is not clipped to the rectangle.
  ui::DrawPixelPattern(canvas.dc(), RECT{5, 5, 6, 6}, full, 3, 3);
  EXPECT_EQ(kRed, canvas.Pixel(4, 4));
  EXPECT_EQ(kRed, canvas.Pixel(6, 6));
  EXPECT_EQ(9, CountColor(canvas, kRed));
}

TEST(DrawUtil, DrawBitmapCopiesItAtTheOrigin) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 3;
  // Negative for top-down rows, so that index 5, which is 1 * 3 + 2, is the pixel at (2, 1).
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  platform::Bitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_TRUE(bitmap);
  uint32_t* pixels = static_cast<uint32_t*>(bits);
  for (int i = 0; i < 6; ++i) pixels[i] = 0x0000FF;  // blue in memory order
  pixels[5] = 0xFF0000;                              // red at (2, 1)
  Canvas target(10, 10);
  ui::DrawBitmap(target.dc(), bitmap.get());
  EXPECT_EQ(kBlue, target.Pixel(0, 0));
  EXPECT_EQ(kRed, target.Pixel(2, 1));
  // The first column and the first row beyond the 3 x 2 bitmap stay untouched.
  EXPECT_EQ(kWhite, target.Pixel(3, 0));
  EXPECT_EQ(kWhite, target.Pixel(0, 2));
}

}  // namespace
