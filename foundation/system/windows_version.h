// The Windows version as one of a few classes that the program's choices
// depend on.
#pragma once

#include <cstdint>

enum WindowsVersion : int {
  kWindows2000 = 0,  // 5.0 and anything older
  kWindowsXp = 1,    // 5.1
  kWindowsXp64 = 2,  // other 5.x
  kWindowsVista = 3,
  kWindows7 = 4,
  kWindows8 = 5,
  kWindows81 = 6,  // 6.3 and any later 6.x
  kWindows10 = 7,  // build below 10586
  kWindows10_1511 = 8,
  kWindows10_1607 = 9,
  kWindows10_1703 = 10,  // and every later build of 10
  kWindowsNewer = 11,    // major version 7, 8, 9 or above 10
};

WindowsVersion ClassifyWindowsVersion(uint32_t major, uint32_t minor, uint32_t build);

// The class of the running system, computed once. The numbers come from the
// kernel, since the compatibility layer makes GetVersionExW report 6.2 on
// every later version to a program without a manifest entry for it.
WindowsVersion GetWindowsVersion();
