/*
 * Checks the rectangle that spans all monitors, the capture bitmap made from it, and the fallback
 * when desktop composition is unavailable. The rectangle is tested with a replacement for the
 * system metrics, while the capture runs on the real screen.
 */
#include "ui/draw/screen_capture.h"

#include <gtest/gtest.h>

#include "platform/win/unique_handle.h"
#include "ui/draw/dwm_api.h"

namespace {

// Tests set this before each call, since a monitor count of zero selects the primary screen's size
// instead.
int g_monitors = 2;

// A second monitor left of and above the primary 1280 x 1024 one.
int TwoMonitors(int index) {
  switch (index) {
    case SM_CMONITORS:
      return g_monitors;
    case SM_XVIRTUALSCREEN:
      return -1920;
    case SM_YVIRTUALSCREEN:
      return -200;
    case SM_CXVIRTUALSCREEN:
      return 3200;
    case SM_CYVIRTUALSCREEN:
      return 1224;
    case SM_CXSCREEN:
      return 1280;
    case SM_CYSCREEN:
      return 1024;
    default:
      return 0;
  }
}

TEST(ScreenCapture, VirtualScreenSpansEveryMonitor) {
  g_monitors = 2;
  RECT rect = ui::GetVirtualScreenRect(&TwoMonitors);
  EXPECT_EQ(-1920, rect.left);
  EXPECT_EQ(-200, rect.top);
  // The metrics give an origin and a size, so the right edge is -1920 + 3200 = 1280 and the bottom
  // -200 + 1224 = 1024.
  EXPECT_EQ(1280, rect.right);
  EXPECT_EQ(1024, rect.bottom);

  g_monitors = 0;
  rect = ui::GetVirtualScreenRect(&TwoMonitors);
  EXPECT_EQ(0, rect.left);
  EXPECT_EQ(0, rect.top);
  EXPECT_EQ(1280, rect.right);
  EXPECT_EQ(1024, rect.bottom);
}

TEST(ScreenCapture, BitmapCoversTheVirtualScreen) {
  RECT rect = {};
  platform::Bitmap bitmap(ui::CaptureVirtualScreen(rect));
  ASSERT_TRUE(bitmap);
  RECT expected = ui::GetVirtualScreenRect();
  EXPECT_TRUE(::EqualRect(&expected, &rect));
  BITMAP info = {};
  ASSERT_TRUE(::GetObjectW(bitmap.get(), sizeof(info), &info));
  EXPECT_EQ(rect.right - rect.left, info.bmWidth);
  EXPECT_EQ(rect.bottom - rect.top, info.bmHeight);
}

TEST(DwmApi, MissingLibraryOrFunctionsMeanNoCompositionAndTheCallersRectangle) {
  // The second library exists but does not export the composition functions, so both ways of
  // failing are covered.
  for (const wchar_t* module : {L"no-such-library.dll", L"kernel32.dll"}) {
    SCOPED_TRACE(module);
    ui::DwmApi api(module);
    EXPECT_FALSE(api.IsCompositionEnabled());
    RECT rect = {1, 2, 3, 4};
    EXPECT_TRUE(api.GetExtendedFrameBounds(nullptr, rect));
    EXPECT_EQ(1, rect.left);
    EXPECT_EQ(4, rect.bottom);
  }
  EXPECT_EQ(&ui::DwmApi::Instance(), &ui::DwmApi::Instance());
}

}  // namespace
