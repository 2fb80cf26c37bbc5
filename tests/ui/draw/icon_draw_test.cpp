/*
 * Builds 16 x 16 icons in memory and checks how they are drawn onto a white canvas: stretched,
 * blended with a constant alpha, centred at the screen's scale, and faded when disabled. MakeIcon
 * supplies icons both with and without transparent pixels, so that per-pixel and constant blending
 * are each exercised.
 */
#include "ui/draw/icon_draw.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/ui/draw/canvas.h"
#include "ui/draw/dpi.h"

namespace {

using draw_test::Canvas;
using draw_test::Near;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 16 x 16 icon of one opaque colour, with transparent corners of the given
// size (0 for a fully opaque icon).
platform::Icon MakeIcon(uint32_t argb, int corner) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 16;
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  platform::Bitmap color(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  uint32_t* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // A pixel is cut only if it lies near an edge on both axes. With corner 3 that means 0 to 2
      // or 13 to 15 in x and in y, four squares of 3 x 3.
      bool cut = (x < corner || x >= 16 - corner) && (y < corner || y >= 16 - corner);
      pixels[y * 16 + x] = cut ? 0 : argb;
    }
  }
  platform::Bitmap mask(::CreateBitmap(16, 16, 1, 1, nullptr));
  // CreateIconIndirect copies both bitmaps, so the local ones may be released on return.
  ICONINFO icon = {TRUE, 0, 0, mask.get(), color.get()};
  return platform::Icon(::CreateIconIndirect(&icon));
}

TEST(IconDraw, IconsWithTransparentCornersBlendPixelByPixel) {
  platform::Icon icon = MakeIcon(0xFFFF0000, 3);
  ASSERT_TRUE(icon);
  Canvas canvas(32, 32);
  ui::DrawIconAlpha(canvas.dc(), RECT{0, 0, 32, 32}, icon.get(), SIZE{16, 16}, 255);
  EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(16, 16));
  EXPECT_EQ(kWhite, canvas.Pixel(0, 0));  // stretched twice: the corner is 6 pixels
  EXPECT_EQ(kWhite, canvas.Pixel(31, 31));
}

TEST(IconDraw, OpaqueIconsBlendWithTheConstantAlpha) {
  platform::Icon icon = MakeIcon(0xFF0000FF, 0);
  Canvas canvas(16, 16);
  ui::DrawIconAlpha(canvas.dc(), RECT{0, 0, 16, 16}, icon.get(), SIZE{16, 16}, 128);
  // Blue over white at 128 of 255 leaves 255 * 127 / 255 = 127 in red and green, while blue is 255
  // in both colours.
  EXPECT_TRUE(Near(RGB(127, 127, 255), canvas.Pixel(0, 0), 3));
  EXPECT_TRUE(Near(RGB(127, 127, 255), canvas.Pixel(8, 8), 3));
}

TEST(IconDraw, ScaledIconIsCentredAndFadedWhenDisabled) {
  platform::Icon icon = MakeIcon(0xFF00FF00, 0);
  const int size = ui::ScaleIconSizeForDpi(16);
  // The extra 20 and 10 pixels leave margins of 10 and 5 on each side, so the first icon pixel is
  // (10, 5) at whatever scale the screen has.
  const int width = size + 20, height = size + 10;
  Canvas canvas(width, height);
  const RECT rect = {0, 0, width, height};
  EXPECT_EQ(width, ui::DrawSmallIcon(canvas.dc(), icon.get(), rect, true));
  EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(10, 5));
  EXPECT_EQ(RGB(0, 255, 0), canvas.Pixel(10 + size - 1, 5 + size - 1));
  EXPECT_EQ(kWhite, canvas.Pixel(9, 5));
  EXPECT_EQ(kWhite, canvas.Pixel(10, 4));
  EXPECT_EQ(kWhite, canvas.Pixel(10 + size, 5 + size));

  canvas.Clear(kWhite);
  ui::DrawSmallIcon(canvas.dc(), icon.get(), rect, false);
  // 92 of 255 green over white.
  EXPECT_TRUE(Near(RGB(163, 255, 163), canvas.Pixel(10, 5), 3));

  canvas.Clear(kWhite);
  RECT shifted = {7, 0, width, height};
  // Without an icon the left edge comes back unchanged and nothing is drawn.
  EXPECT_EQ(7, ui::DrawSmallIcon(canvas.dc(), nullptr, shifted, true));
  EXPECT_EQ(kWhite, canvas.Pixel(width / 2, height / 2));
}

}  // namespace
