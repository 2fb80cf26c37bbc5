/*
 * Checks that a buffered context takes drawing in the target's own coordinates and passes it on
 * only when it is destroyed or, without copy on end, only through an explicit Blit.
 */
#include "ui/draw/memory_dc.h"

#include <gtest/gtest.h>

#include "tests/ui/draw/canvas.h"
#include "ui/draw/draw_util.h"

namespace {

using draw_test::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(MemoryDC, DrawsInTargetCoordinatesAndCopiesOnlyAtTheEnd) {
  Canvas target(40, 40);
  {
    // The inner scope matters: the buffer's destructor does the copy that the checks after the
    // brace rely on.
    ui::MemoryDC memory(target.dc(), RECT{10, 10, 30, 30}, true);
    ASSERT_NE(nullptr, memory.dc());
    ui::FillSolidRect(memory, RECT{10, 10, 30, 30}, RGB(0, 0, 255));
    ui::FillSolidRect(memory, RECT{12, 12, 14, 14}, kRed);
    EXPECT_EQ(kWhite, target.Pixel(12, 12));
  }
  EXPECT_EQ(kRed, target.Pixel(12, 12));
  EXPECT_EQ(kRed, target.Pixel(13, 13));
  EXPECT_EQ(RGB(0, 0, 255), target.Pixel(10, 10));
  EXPECT_EQ(RGB(0, 0, 255), target.Pixel(29, 29));
  // The pixels just outside the rectangle show that the copy stays within its exclusive right
  // edge.
  EXPECT_EQ(kWhite, target.Pixel(9, 10));
  EXPECT_EQ(kWhite, target.Pixel(30, 29));
}

TEST(MemoryDC, WithoutCopyOnEndOnlyAnExplicitBlitShows) {
  Canvas target(20, 20), other(20, 20);
  {
    ui::MemoryDC memory(target.dc(), RECT{0, 0, 20, 20}, false);
    ui::FillSolidRect(memory, RECT{5, 5, 6, 6}, kRed);
    memory.Blit(other.dc());
  }
  EXPECT_EQ(kWhite, target.Pixel(5, 5));
  EXPECT_EQ(kRed, other.Pixel(5, 5));
}

}  // namespace
