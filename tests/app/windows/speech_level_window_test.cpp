/*
 * Checks a small level meter on the real desktop: where it is placed, how it clamps its levels,
 * when it asks to be repainted and which pixels it draws. The fixture creates the meter over the
 * shared foreground window, and the tests place it before they paint. Pixels are read back from
 * the screen, so the meter has to be visible and painted by then. The last test decodes message
 * parameters and hands them to a meter that has no window.
 */
#include "app/windows/speech_level/speech_level_window.h"

#include <gtest/gtest.h>

#include "platform/gui/window_util.h"
#include "tests/app/windows/test_request_window.h"
#include "tests/support/message_pump.h"
#include "ui/draw/dpi.h"
#include "ui/theme/color_theme.h"

namespace {

using windows::SpeechLevelWindow;

class SpeechLevelWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mainWindow = app_windows_tests::SharedForegroundWindow();
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(meter.Create(mainWindow));
  }
  // With no rectangle to fill this only asks whether an update region exists, and FALSE keeps the
  // question from erasing the background.
  bool NeedsPaint() const { return ::GetUpdateRect(meter.hwnd(), nullptr, FALSE) != FALSE; }
  // UpdateWindow paints at once if a region is invalid; the pump then handles what is still
  // queued, so a later NeedsPaint() reports only newer changes.
  void Paint() {
    ::UpdateWindow(meter.hwnd());
    testing_support::PumpPending();
  }
  // The coordinates count from the meter's top-left corner and are shifted here, because the null
  // window's DC spans the screen.
  COLORREF PixelAt(int x, int y) const {
    const RECT rect = wingui::GetWindowRect(meter.hwnd());
    HDC screen = ::GetDC(nullptr);
    const COLORREF color = ::GetPixel(screen, rect.left + x, rect.top + y);
    ::ReleaseDC(nullptr, screen);
    return color;
  }

  HWND mainWindow = nullptr;
  SpeechLevelWindow meter;
};

TEST_F(SpeechLevelWindowTest, IsCreatedHiddenAndShownBelowThePointItIsPlacedAt) {
  HWND window = meter.hwnd();
  EXPECT_FALSE(::IsWindowVisible(window));
  EXPECT_EQ(::GetWindow(window, GW_OWNER), mainWindow);
  EXPECT_NE(wingui::GetExStyle(window) & WS_EX_NOACTIVATE, 0u);
  EXPECT_EQ(meter.backColor(), theme::GetColorTheme()->GetEditColors(theme::kStateNormal).Back());
  // A second create keeps the window.
  EXPECT_TRUE(meter.Create(mainWindow));
  EXPECT_EQ(meter.hwnd(), window);

  // The x given is the right edge, not the left: with unscaled sizes the meter covers 400 to 500
  // across and starts at 301, one pixel below the point.
  meter.Place(500, 300);
  const RECT rect = wingui::GetWindowRect(window);
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_EQ(rect.right, 500);
  EXPECT_EQ(rect.top, 300 + ui::ScaleForDpi(1));
  EXPECT_EQ(rect.right - rect.left, ui::ScaleForDpi(100));
  EXPECT_EQ(rect.bottom - rect.top, ui::ScaleForDpi(7));
  EXPECT_EQ(::GetForegroundWindow(), mainWindow);
  EXPECT_EQ(::GetActiveWindow(), mainWindow);

  // Stopping removes it; starting again makes a fresh one.
  meter.Destroy();
  EXPECT_FALSE(::IsWindow(window));
  ASSERT_TRUE(meter.Create(mainWindow));
  EXPECT_FALSE(::IsWindowVisible(meter.hwnd()));
}

TEST_F(SpeechLevelWindowTest, LevelsAreClampedAndOnlyAChangeRepaints) {
  // Showing the window leaves it invalid. Painting once first means that any region found later
  // comes from SetLevels().
  meter.Place(500, 300);
  Paint();
  ASSERT_FALSE(NeedsPaint());
  // The order of the rows matters, since each is compared with the levels left by the one before.
  // -5,150 becomes 0,100 and repaints; -1,101 then clamps to the same pair, so nothing changes.
  struct Case {
    int volume, noise;
    int expectedVolume, expectedNoise;
    bool repaints;
  } cases[] = {
      {40, 10, 40, 10, true},   {40, 10, 40, 10, false},  {-5, 150, 0, 100, true},
      {-1, 101, 0, 100, false}, {40, 100, 40, 100, true},
  };
  for (const Case& c : cases) {
    meter.SetLevels(c.volume, c.noise);
    EXPECT_EQ(meter.volume(), c.expectedVolume) << c.volume;
    EXPECT_EQ(meter.noise(), c.expectedNoise) << c.noise;
    EXPECT_EQ(NeedsPaint(), c.repaints) << c.volume << "," << c.noise;
    Paint();
  }
}

TEST_F(SpeechLevelWindowTest, PaintsTheVolumeBarTheFrameAndTheNoiseLine) {
  const COLORREF back = meter.backColor();
  const COLORREF bar = meter.barColor();
  meter.SetLevels(50, 25);
  meter.Place(500, 300);
  Paint();
  const int s = ui::ScaleForDpi(1);
  const int w = ui::ScaleForDpi(100);
  const int bottom = ui::ScaleForDpi(7) - 1;
  // At level 50 the bar ends at half the width. The samples stand two pixels to either side of
  // that edge.
  EXPECT_EQ(PixelAt(ui::ScaleForDpi(50) - 2, 2), bar);   // inside the bar
  EXPECT_EQ(PixelAt(ui::ScaleForDpi(50) + 2, 2), back);  // beyond it
  // A half-length bar can't reach this column, so its colour here must come from the frame.
  EXPECT_EQ(PixelAt(w - 1, 2), bar);                     // the frame's right side
  EXPECT_EQ(PixelAt(ui::ScaleForDpi(25) - 2, bottom), windows::kSpeechNoiseColor);
  EXPECT_EQ(PixelAt(ui::ScaleForDpi(25) + 2, bottom), back);

  // No volume leaves only the frame; no noise leaves the line in the back colour.
  meter.SetLevels(0, 0);
  Paint();
  EXPECT_EQ(PixelAt(0, 2), bar);
  EXPECT_EQ(PixelAt(s + 2, 2), back);
  EXPECT_EQ(PixelAt(0, bottom), back);
}

TEST(SpeechLevelMessageTest, ParametersAreReadAsSignedHundredths) {
  int volume = 0, noise = 0;
  // -7 wraps to a huge unsigned WPARAM. If decoding lost the sign, the clamp below would give 100
  // instead of 0.
  windows::DecodeSpeechLevels(static_cast<WPARAM>(-7), static_cast<LPARAM>(-3), volume, noise);
  EXPECT_EQ(volume, -7);
  EXPECT_EQ(noise, -3);
  // Never created, so SetLevels() has to store and clamp without a window handle.
  SpeechLevelWindow meter;
  meter.SetLevels(volume, noise);
  EXPECT_EQ(meter.volume(), 0);
  windows::DecodeSpeechLevels(250, 42, volume, noise);
  meter.SetLevels(volume, noise);
  EXPECT_EQ(meter.volume(), 100);
  EXPECT_EQ(meter.noise(), 42);
}

}  // namespace
