/*
 * Checks the scale factor derived from a DPI value, and the lengths and icon sizes computed from
 * it, with a fixed table and by comparing the calls that take no scale with those given the
 * screen's own.
 */
#include "ui/draw/dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(Dpi, ScaleIsPixelsPerInchOver96WithZeroAs96) {
  EXPECT_EQ(1.0f, ui::DpiScaleFor(0));
  EXPECT_EQ(1.0f, ui::DpiScaleFor(96));
  EXPECT_EQ(1.25f, ui::DpiScaleFor(120));
  EXPECT_EQ(1.75f, ui::DpiScaleFor(168));
  EXPECT_EQ(ui::DpiScaleFor(ui::GetScreenDpi()), ui::GetDpiScale());
}

TEST(Dpi, ValuesAreScaledAndRoundedDown) {
  // At 120 dpi 22 becomes 27.5 and is cut to 27. The icon stays at 16 through 144 dpi, then
  // follows the scale.
  struct Case {
    int dpi, value, expected, icon;
  } cases[] = {
      {96, 22, 22, 16},  {120, 22, 27, 16}, {120, 18, 22, 16}, {144, 22, 33, 16},
      {168, 22, 38, 28}, {192, 9, 18, 32},  {72, 22, 16, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    float scale = ui::DpiScaleFor(c.dpi);
    EXPECT_EQ(c.expected, ui::ScaleForDpi(c.value, scale));
    EXPECT_EQ(c.icon, ui::ScaleIconSizeForDpi(16, scale));
    SIZE size = ui::ScaleSizeForDpi(c.value, 2 * c.value, scale);
    EXPECT_EQ(c.expected, size.cx);
    EXPECT_EQ(ui::ScaleForDpi(2 * c.value, scale), size.cy);
  }
  // Only the 16-pixel icon keeps its size at moderate scales.
  EXPECT_EQ(40, ui::ScaleIconSizeForDpi(32, 1.25f));
  EXPECT_EQ(ui::ScaleForDpi(22), ui::ScaleForDpi(22, ui::GetDpiScale()));
}

}  // namespace
