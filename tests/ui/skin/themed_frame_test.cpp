#include "ui/skin/themed_frame.h"

#include <gtest/gtest.h>

#include "platform/win/unique_handle.h"
#include "tests/ui/skin/skin_fixture.h"

namespace {

using namespace skin_test;
using theme::kNoColor;

// A memory surface cleared to a colour no frame uses.
class Surface {
 public:
  static constexpr COLORREF kBlank = RGB(0xFF, 0x00, 0xFF);
  Surface(int width, int height)
      : dc_(::CreateCompatibleDC(nullptr)), bitmap_(MakeBitmap(width, height)) {
    old_ = ::SelectObject(dc_.get(), bitmap_.get());
    platform::Brush blank(::CreateSolidBrush(kBlank));
    RECT all = {0, 0, width, height};
    ::FillRect(dc_.get(), &all, blank.get());
  }
  ~Surface() { ::SelectObject(dc_.get(), old_); }
  HDC dc() const { return dc_.get(); }
  COLORREF At(int x, int y) const { return ::GetPixel(dc_.get(), x, y); }

 private:
  static HBITMAP MakeBitmap(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  }
  platform::MemoryDc dc_;
  platform::Bitmap bitmap_;
  HGDIOBJ old_;
};

TEST(ThemedFrameGeometry, RadiusIsLimitedAndBandsFollowHeight) {
  struct Case {
    int themeRadius, height, radius, band;
  } cases[] = {
      {2, 10, 2, 5},     // small surfaces: half the height
      {0, 10, 0, 5},     //
      {2, 30, 2, 6},     // 2 x radius + 2
      {20, 30, 10, 22},  // a third of the height at most
      {0, 30, 0, 6},     // square corners: a fixed band
      {5, 12, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.themeRadius << " on " << c.height);
    const int radius = skin::FrameRadius(c.themeRadius, c.height);
    EXPECT_EQ(c.radius, radius);
    EXPECT_EQ(c.band, skin::FrameBandHeight(radius, c.height));
  }
}

theme::ButtonColors Colors() {
  theme::ButtonColors c;
  c.BackTop = c.BackBottom = RGB(0x10, 0x80, 0x10);
  c.Border = RGB(0x01, 0x02, 0x03);
  return c;
}

TEST(ThemedFrame, PlainFrameFillsTheBodyAndFramesItInsideTheCorners) {
  ScopedTheme scoped;
  scoped.get().SetRadius(0);
  Surface surface(40, 20);
  const theme::ButtonColors c = Colors();
  skin::DrawThemedFrame(surface.dc(), RECT{0, 0, 40, 20}, c, skin::kSegmentWhole);
  EXPECT_EQ(c.BackTop, surface.At(20, 10));
  // The body is one pixel in from the left and right and off the top and
  // bottom rows; without shadows those stay untouched.
  EXPECT_EQ(c.Border, surface.At(1, 10));
  EXPECT_EQ(c.Border, surface.At(38, 10));
  EXPECT_EQ(c.Border, surface.At(20, 1));
  EXPECT_EQ(c.Border, surface.At(20, 18));
  EXPECT_EQ(Surface::kBlank, surface.At(0, 10));
  EXPECT_EQ(Surface::kBlank, surface.At(20, 0));
}

TEST(ThemedFrame, SegmentsKeepTheirSharedEdgesOpen) {
  ScopedTheme scoped;
  scoped.get().SetRadius(0);
  struct Case {
    int segment;
    COLORREF left, right;
  } cases[] = {
      {skin::kSegmentFirst, Surface::kBlank, RGB(0x01, 0x02, 0x03)},
      {skin::kSegmentMiddle, RGB(0x01, 0x02, 0x03), RGB(0x01, 0x02, 0x03)},
      {skin::kSegmentLast, RGB(0x01, 0x02, 0x03), Surface::kBlank},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    Surface surface(40, 20);
    skin::DrawThemedFrame(surface.dc(), RECT{0, 0, 40, 20}, Colors(), c.segment);
    // Pixel 0 is the body's frame when that side does not move in.
    EXPECT_EQ(c.left, surface.At(0, 10));
    EXPECT_EQ(c.right, surface.At(39, 10));
  }
}

TEST(ThemedFrame, ShadowsAndGleams) {
  ScopedTheme scoped;
  scoped.get().SetRadius(0);
  theme::ButtonColors c = Colors();
  c.ShadowTop = RGB(0x40, 0x00, 0x00);
  c.ShadowBottom = RGB(0x00, 0x00, 0x40);
  c.GleamTop = RGB(0xAA, 0xAA, 0x00);
  c.GleamBottom = RGB(0x00, 0xAA, 0xAA);
  {
    Surface surface(40, 20);
    skin::DrawThemedFrame(surface.dc(), RECT{0, 0, 40, 20}, c, skin::kSegmentWhole);
    EXPECT_EQ(c.ShadowTop, surface.At(0, 0));      // the band starts in ShadowTop
    EXPECT_EQ(c.GleamTop, surface.At(20, 2));      // the body's second row
    EXPECT_EQ(c.GleamBottom, surface.At(20, 17));  // its second-last row
    EXPECT_EQ(c.BackTop, surface.At(20, 10));
  }
  {
    // Equal shadows make a ring around the whole surface.
    c.ShadowBottom = c.ShadowTop;
    Surface surface(40, 20);
    skin::DrawThemedFrame(surface.dc(), RECT{0, 0, 40, 20}, c, skin::kSegmentMiddle);
    EXPECT_EQ(c.ShadowTop, surface.At(20, 0));
    EXPECT_EQ(c.ShadowTop, surface.At(20, 19));
  }
}

TEST(ThemedFrame, RoundedFrameIsAntiAliasedInsideItsRectangle) {
  ScopedTheme scoped;
  scoped.get().SetRadius(4);
  Surface surface(60, 24);
  const theme::ButtonColors c = Colors();
  skin::DrawThemedFrame(surface.dc(), RECT{0, 0, 60, 24}, c, skin::kSegmentWhole);
  EXPECT_EQ(c.BackTop, surface.At(30, 12));
  // The corner is cut; the outline runs along the straight edges.
  EXPECT_EQ(Surface::kBlank, surface.At(1, 1));
  EXPECT_EQ(Surface::kBlank, surface.At(0, 12));
  EXPECT_NE(Surface::kBlank, surface.At(30, 1));
  EXPECT_EQ(Surface::kBlank, surface.At(59, 12));
}

}  // namespace
