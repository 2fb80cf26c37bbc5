/*
 * Feeds version numbers to ClassifyWindowsVersion, which is handed the numbers and so can be
 * tested for any system.
 */
#include "foundation/system/windows_version.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsVersion, Classes) {
  // For 10.0 the build picks the class, and the rows sit on both sides of each step: 10585 is
  // still kWindows10, 10586 is kWindows10_1511. Version 4.10 falls into the lowest class, 6.4
  // stays with 6.3, and majors 7, 9 and 11 count as newer.
  const struct {
    uint32_t major, minor, build;
    WindowsVersion expected;
  } cases[] = {
      {4, 10, 0, kWindows2000},        {5, 0, 2195, kWindows2000},
      {5, 1, 2600, kWindowsXp},        {5, 2, 3790, kWindowsXp64},
      {6, 0, 6002, kWindowsVista},     {6, 1, 7601, kWindows7},
      {6, 2, 9200, kWindows8},         {6, 3, 9600, kWindows81},
      {6, 4, 9841, kWindows81},        {10, 0, 10240, kWindows10},
      {10, 0, 10585, kWindows10},      {10, 0, 10586, kWindows10_1511},
      {10, 0, 14392, kWindows10_1511}, {10, 0, 14393, kWindows10_1607},
      {10, 0, 15062, kWindows10_1607}, {10, 0, 15063, kWindows10_1703},
      {10, 0, 22631, kWindows10_1703}, {7, 0, 0, kWindowsNewer},
      {9, 0, 0, kWindowsNewer},        {11, 0, 0, kWindowsNewer},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, ClassifyWindowsVersion(c.major, c.minor, c.build))
        << c.major << "." << c.minor << "." << c.build;
}

}  // namespace
