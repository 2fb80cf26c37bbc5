/*
 * Checks the window frame that the skin draws: caption buttons with their hover and press states,
 * caption and border colours, and the window region. The tests make their own Host after the
 * fixture's theme is current, apply the skin and send non-client messages instead of moving the
 * mouse. Results are read from CaptionButtonRect, from the FrameRecord kept for the window, from
 * pixels, or from the commands that RecordCommands collects in g_commands. That list is shared by
 * the whole file, so SetUp empties it.
 */
#include "ui/skin/frame_skin.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/comctl_subclass.h"
#include "tests/ui/skin/skin_fixture.h"
#include "ui/draw/dpi.h"
#include "ui/skin/skin.h"

namespace {

using namespace skin_test;

constexpr DWORD kFull =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Records the system commands that reach the window, and refuses them so the
// test window stays as it is.
std::vector<WPARAM> g_commands;
LRESULT CALLBACK RecordCommands(HWND window, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                DWORD_PTR) {
  if (msg == WM_SYSCOMMAND) {
    // The system uses the low four bits of the command for itself, so they are masked off: 0xF032
    // from a double click on the caption is recorded as 0xF030, SC_MAXIMIZE.
    g_commands.push_back(wparam & 0xFFF0);
    // Ends the message here. Passed on, SC_MINIMIZE would minimize the window before the next
    // button is pressed.
    return 0;
  }
  return wingui::comctl::DefSubclassProc(window, msg, wparam, lparam);
}

class FrameSkin : public testing::Test {
 protected:
  void SetUp() override {
    ::SetCursorPos(1000, 900);
    g_commands.clear();
  }
  // The centre of a caption button in screen coordinates.
  static POINT ButtonCentre(HWND window, int slot) {
    RECT rect = skin::CaptionButtonRect(window, slot);
    RECT windowRect;
    ::GetWindowRect(window, &windowRect);
    // CaptionButtonRect counts from the window's corner, while non-client messages carry screen
    // coordinates, so the window's origin is added. For a window at 40 and a button from 360 to
    // 383 the centre is 40 + 371 = 411.
    return {windowRect.left + (rect.left + rect.right) / 2,
            windowRect.top + (rect.top + rect.bottom) / 2};
  }
  // The hosts are locals of the test bodies, so they are destroyed while this theme is still
  // current.
  ScopedTheme scoped;
};

TEST_F(FrameSkin, CaptionButtonsFollowTheStyles) {
  Host full(kFull);
  Host dialog(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
  Host tool(kFull, 400, 300);
  ::SetWindowLongPtrW(tool.hwnd(), GWL_EXSTYLE, WS_EX_TOOLWINDOW);
  for (HWND window : {full.hwnd(), dialog.hwnd(), tool.hwnd()})
    ASSERT_TRUE(skin::ApplySkin(window));

  // A button the window does not have is reported as an empty rectangle.
  auto none = [](HWND window, int slot) {
    const RECT rect = skin::CaptionButtonRect(window, slot);
    return ::IsRectEmpty(&rect) != FALSE;
  };
  for (int slot : {skin::kSlotMinimize, skin::kSlotMaximize, skin::kSlotClose})
    EXPECT_FALSE(none(full.hwnd(), slot)) << slot;
  EXPECT_TRUE(none(dialog.hwnd(), skin::kSlotMinimize));
  EXPECT_TRUE(none(dialog.hwnd(), skin::kSlotMaximize));
  EXPECT_FALSE(none(dialog.hwnd(), skin::kSlotClose));
  EXPECT_TRUE(none(tool.hwnd(), skin::kSlotMinimize));

  // Buttons are 22 x 18 design pixels (plus one) from the right border.
  const RECT close = skin::CaptionButtonRect(full.hwnd(), skin::kSlotClose);
  // Where ScaleForDpi leaves its argument unchanged, the close button is 23 x 18.
  EXPECT_EQ(ui::ScaleForDpi(22) + 1, close.right - close.left);
  EXPECT_EQ(ui::ScaleForDpi(18), close.bottom - close.top);
  // 400 is the Host's default width. With a dialog frame of 3 pixels the close button ends at 395.
  EXPECT_EQ(400 - ::GetSystemMetrics(SM_CXDLGFRAME) - 2, close.right);

  const RECT large = skin::CaptionButtonRect(full.hwnd(), skin::kSlotClose, 1.5f);
  EXPECT_EQ(34, large.right - large.left) << "33 + 1 at 144 dots per inch";
  EXPECT_EQ(27, large.bottom - large.top);
  const RECT largeMinimize = skin::CaptionButtonRect(full.hwnd(), skin::kSlotMinimize, 1.5f);
  // Neighbouring slots are 33 apart, the width without its extra pixel, so two slots to the left
  // is 66 and not 68.
  EXPECT_EQ(large.right - 2 * 33, largeMinimize.right);

  const POINT point = ButtonCentre(full.hwnd(), skin::kSlotClose);
  EXPECT_EQ(HTCLOSE, ::SendMessageW(full.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)));
  const POINT minimize = ButtonCentre(full.hwnd(), skin::kSlotMinimize);
  EXPECT_EQ(HTMINBUTTON,
            ::SendMessageW(full.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(minimize.x, minimize.y)));
}

TEST_F(FrameSkin, ReleasingOnThePressedButtonSendsItsCommandOnly) {
  Host host(kFull);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  ASSERT_TRUE(wingui::comctl::SetWindowSubclass(host.hwnd(), RecordCommands, 7, 0));
  HWND w = host.hwnd();

  // The skin has to take the capture on the press; that is why the release reaches the window as a
  // client message, wherever the mouse is.
  auto press = [&](int slot, WPARAM hit) {
    const POINT at = ButtonCentre(w, slot);
    ::SendMessageW(w, WM_NCLBUTTONDOWN, hit, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(w, ::GetCapture());
    EXPECT_EQ(theme::kStatePressed, skin::FrameRecordOf(w)->states[slot]);
  };
  // WM_LBUTTONUP carries client coordinates. The caption lies above the client area, so y is
  // negative there: -12 travels as 0xFFF4 and has to be read back as a signed value.
  auto release = [&](POINT screen) {
    ::ScreenToClient(w, &screen);
    ::SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(screen.x, screen.y));
  };

  // Pressed, then released far from every button: nothing happens.
  press(skin::kSlotClose, HTCLOSE);
  // The host covers 40 to 440 across and 40 to 340 down, so this point is outside the window.
  release(POINT{600, 600});
  EXPECT_TRUE(g_commands.empty());
  EXPECT_NE(w, ::GetCapture());
  // A release ends the press even when it sends no command; a leftover pressedHit would carry over
  // to the next click.
  EXPECT_EQ(skin::kNoPressedButton, skin::FrameRecordOf(w)->pressedHit);
  EXPECT_NE(theme::kStatePressed, skin::FrameRecordOf(w)->states[skin::kSlotClose]);

  // Released over another button: no command either.
  press(skin::kSlotClose, HTCLOSE);
  release(ButtonCentre(w, skin::kSlotMinimize));
  EXPECT_TRUE(g_commands.empty());

  press(skin::kSlotMinimize, HTMINBUTTON);
  release(ButtonCentre(w, skin::kSlotMinimize));
  press(skin::kSlotMaximize, HTMAXBUTTON);
  release(ButtonCentre(w, skin::kSlotMaximize));
  press(skin::kSlotClose, HTCLOSE);
  release(ButtonCentre(w, skin::kSlotClose));
  // The exact comparison also shows that no press sent its command twice and that the two
  // cancelled ones sent none.
  EXPECT_EQ((std::vector<WPARAM>{SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}), g_commands);

  // A double click on the caption is the platform's: it maximizes.
  g_commands.clear();
  ::SendMessageW(w, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(100, 50));
  EXPECT_EQ((std::vector<WPARAM>{SC_MAXIMIZE}), g_commands);
  // The procedure and the id 7 together identify the subclass, so both have to match the
  // installing call.
  wingui::comctl::RemoveWindowSubclass(w, RecordCommands, 7);
}

TEST_F(FrameSkin, HoverFollowsTheCursorOverTheCaptionButtons) {
  Host host(kFull);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  // The host is shown without activation, so the WM_NCACTIVATE below first puts the frame into its
  // active look.
  HWND w = host.hwnd();
  ::SendMessageW(w, WM_NCACTIVATE, TRUE, 0);
  // One pointer serves the whole test, so the record has to stay at its address while the skin
  // handles messages.
  skin::FrameRecord* record = skin::FrameRecordOf(w);
  ASSERT_NE(nullptr, record);
  const RECT close = skin::CaptionButtonRect(w, skin::kSlotClose);

  auto moveTo = [&](POINT at) {
    // The hit code is HTCAPTION even over a button, so the skin has to find the button from the
    // coordinates.
    return ::SendMessageW(w, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(at.x, at.y));
  };
  moveTo(ButtonCentre(w, skin::kSlotClose));
  EXPECT_EQ(theme::kStateHover, record->states[skin::kSlotClose]);
  EXPECT_EQ(theme::kStateNormal, record->states[skin::kSlotMinimize]);
  EXPECT_TRUE(record->trackingLeave);
  // One pixel in from the corner is past the button's edge and still clear of the glyph in its
  // middle.
  EXPECT_EQ(kCaptionButtonBack[theme::kStateHover], WindowPixel(w, close.left + 1, close.top + 1));

  moveTo(ButtonCentre(w, skin::kSlotMinimize));
  EXPECT_EQ(theme::kStateNormal, record->states[skin::kSlotClose]);
  EXPECT_EQ(theme::kStateHover, record->states[skin::kSlotMinimize]);

  RECT windowRect;
  ::GetWindowRect(w, &windowRect);
  // 60, 8 in the window is caption to the left of the buttons: leaving a button for the caption
  // has to end its hover without a leave message.
  moveTo(POINT{windowRect.left + 60, windowRect.top + 8});
  EXPECT_EQ(theme::kStateNormal, record->states[skin::kSlotMinimize]);

  moveTo(ButtonCentre(w, skin::kSlotMaximize));
  ::SendMessageW(w, WM_NCMOUSELEAVE, 0, 0);
  EXPECT_EQ(theme::kStateNormal, record->states[skin::kSlotMaximize]);
  // Windows sends one leave message per request, so the flag has to drop here for the next entry
  // to ask again.
  EXPECT_FALSE(record->trackingLeave);
}

TEST_F(FrameSkin, FramePaintsInTheThemeColoursOfItsActivation) {
  Host host(kFull);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  HWND w = host.hwnd();
  const RECT close = skin::CaptionButtonRect(w, skin::kSlotClose);

  ::SendMessageW(w, WM_NCACTIVATE, FALSE, 0);
  // Index 1 is the inactive window and 0 the active one. An inactive window shows its caption
  // buttons with the Disabled back, though they are not disabled.
  EXPECT_EQ(kFrameBorder[1], WindowPixel(w, 0, 10));
  EXPECT_EQ(kCaption[1], WindowPixel(w, 60, 6));
  EXPECT_EQ(kCaptionButtonBack[theme::kStateDisabled],
            WindowPixel(w, close.left + 1, close.top + 1));

  ::SendMessageW(w, WM_NCACTIVATE, TRUE, 0);
  EXPECT_EQ(kFrameBorder[0], WindowPixel(w, 0, 10));
  EXPECT_EQ(kCaption[0], WindowPixel(w, 60, 6));
  EXPECT_EQ(kCaptionButtonBack[theme::kStateNormal], WindowPixel(w, close.left + 1, close.top + 1));
}

TEST_F(FrameSkin, RegionFollowsTheBorderRadiusAndTheWindowStyle) {
  // The fixture's theme has radius 0; the radius is set before ApplySkin, which builds the region
  // from it.
  scoped.get().SetBorderRadius(2);
  Host host(kFull);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  // GetWindowRgn copies into a region that already exists, so an empty one is made first. It
  // returns ERROR when the window has no region.
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(host.hwnd(), region));
  EXPECT_FALSE(::PtInRegion(region, 0, 0)) << "rounded corners are cut";
  EXPECT_TRUE(::PtInRegion(region, 200, 150));

  // With the window style off the platform draws the frame, without region.
  theme::GetColorTheme()->SetEnableWindowStyle(false);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  EXPECT_EQ(ERROR, ::GetWindowRgn(host.hwnd(), region));
  ::DeleteObject(region);
}

TEST_F(FrameSkin, RemovalTakesTheRegionAway) {
  scoped.get().SetBorderRadius(1);
  Host host(kFull);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  // Makes sure there is a region to lose; otherwise the check after RemoveSkin would prove
  // nothing.
  EXPECT_NE(ERROR, ::GetWindowRgn(host.hwnd(), region));
  ASSERT_TRUE(skin::RemoveSkin(host.hwnd()));
  EXPECT_EQ(ERROR, ::GetWindowRgn(host.hwnd(), region));
  ::DeleteObject(region);
}

}  // namespace
