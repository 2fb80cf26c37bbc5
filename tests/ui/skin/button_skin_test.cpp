/*
 * Checks how skinned buttons look and behave by driving real controls with window messages and
 * reading single pixels back. A test adds a control to the fixture's host, applies the skin to the
 * host, changes a state through a message or a call, then compares ButtonPaintState or a pixel
 * with the theme's colours. No two button states share a face colour, so one pixel names the state
 * that was painted. Tests that alter the theme do so before they apply the skin.
 */
#include "ui/skin/button_skin.h"

#include <gtest/gtest.h>

#include "tests/support/message_pump.h"
#include "tests/ui/skin/skin_fixture.h"
#include "ui/skin/skin.h"

namespace {

using namespace skin_test;

class ButtonSkin : public testing::Test {
 protected:
  void SetUp() override {
    // The mouse stays away from the host, so hover comes only from the
    // messages the tests send.
    ::SetCursorPos(1000, 900);
    ASSERT_NE(nullptr, host.hwnd());
  }
  HWND Skinned(const wchar_t* text, DWORD style, int width = 80, int height = 24) {
    HWND button = host.Add(L"Button", text, style, 10, 10, width, height);
    // The skin goes on through the host once the child exists; a test that adds another control
    // later applies it again.
    skin::ApplySkin(host.hwnd());
    return button;
  }
  // A push button without text shows its face at its centre.
  COLORREF Centre(HWND button) {
    RECT client;
    ::GetClientRect(button, &client);
    return ClientPixel(button, client.right / 2, client.bottom / 2);
  }

  // Declaration order matters: the theme is current before the host window is created and, as
  // members go in reverse order, stays current until the host is destroyed.
  ScopedTheme scoped;
  Host host;
};

TEST_F(ButtonSkin, PushButtonFaceFollowsItsState) {
  HWND button = Skinned(L"", BS_PUSHBUTTON);
  EXPECT_EQ(kButtonFace[theme::kStateNormal], Centre(button));
  EXPECT_EQ(kClientBack, ClientPixel(button, 0, 0)) << "the corner keeps the dialog's back";

  ::SendMessageW(button, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(theme::kStatePressed, skin::ButtonPaintState(button));
  EXPECT_EQ(kButtonFace[theme::kStatePressed], Centre(button));
  ::SendMessageW(button, BM_SETSTATE, FALSE, 0);

  ::EnableWindow(button, FALSE);
  EXPECT_EQ(kButtonFace[theme::kStateDisabled], Centre(button));
  ::EnableWindow(button, TRUE);

  ::SetFocus(button);
  EXPECT_EQ(theme::kStateFocused, skin::ButtonPaintState(button));
  EXPECT_EQ(kButtonFace[theme::kStateFocused], Centre(button));
}

TEST_F(ButtonSkin, HoverShowsUntilTheMouseLeaves) {
  HWND button = Skinned(L"", BS_PUSHBUTTON);
  EXPECT_EQ(kButtonFace[theme::kStateNormal], Centre(button));
  ::SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(theme::kStateHover, skin::ButtonPaintState(button));
  EXPECT_EQ(kButtonFace[theme::kStateHover], Centre(button));
  ::SendMessageW(button, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(kButtonFace[theme::kStateNormal], Centre(button));
}

TEST_F(ButtonSkin, ThemeWithoutHoverColoursNeverRepaintsOnMouseMoves) {
  // Equal colours leave hover nothing to show, and the skin then has to report Normal and skip the
  // repaint.
  scoped.get().Button(theme::kStateHover) = scoped.get().Button(theme::kStateNormal);
  HWND button = Skinned(L"", BS_PUSHBUTTON);
  ::UpdateWindow(button);
  ::SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  // The UpdateWindow before the mouse move emptied the update region, so a nonzero result here
  // could only come from the move.
  EXPECT_FALSE(::GetUpdateRect(button, nullptr, FALSE));
  EXPECT_EQ(theme::kStateNormal, skin::ButtonPaintState(button));
}

TEST_F(ButtonSkin, ClicksStillReachTheDialog) {
  HWND button = Skinned(L"Go", BS_PUSHBUTTON);
  // The button is hidden while the platform handles the click, and must be
  // visible and clickable again afterwards.
  ::SendMessageW(button, BM_CLICK, 0, 0);
  // IsWindowVisible also asks the ancestors, so this relies on the host being shown.
  EXPECT_TRUE(::IsWindowVisible(button));
  ::SetWindowTextW(button, L"Again");
  EXPECT_TRUE(::IsWindowVisible(button));
  wchar_t text[16] = {};
  ::GetWindowTextW(button, text, 16);
  EXPECT_STREQ(L"Again", text);
}

TEST_F(ButtonSkin, CheckBoxDrawsItsSquareAndGlyph) {
  // A 16-pixel box: the 8 x 8 glyph starts at 4, 4, its top right pixel is
  // the Gleam of the Icon group.
  for (DWORD style : {DWORD(BS_AUTOCHECKBOX), DWORD(BS_AUTOCHECKBOX | BS_PUSHLIKE)}) {
    SCOPED_TRACE(style);
    HWND box = Skinned(L"Check", style, 100, 16);
    EXPECT_EQ(kButtonFace[theme::kStateNormal], ClientPixel(box, 8, 8));
    // Reads 11, 4, where the Gleam appears once the box is checked; before that it must not be
    // there.
    EXPECT_NE(kIconGleam[0], ClientPixel(box, 4 + 7, 4));
    ::SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(theme::kStateNormal, skin::ButtonPaintState(box)) << "checked is no pressed face";
    EXPECT_EQ(kIconGleam[0], ClientPixel(box, 4 + 7, 4));
    // The glyph leaves its own top left pixel open, so the face shows through.
    EXPECT_EQ(kButtonFace[theme::kStateNormal], ClientPixel(box, 4, 4));
    EXPECT_EQ(kClientBack, ClientPixel(box, 18, 1)) << "the text area has the dialog's back";
    ::DestroyWindow(box);
  }
}

TEST_F(ButtonSkin, FlatButtonShowsItsFrameOnlyWhenNeeded) {
  HWND button = Skinned(L"", BS_PUSHBUTTON | BS_FLAT, 80, 24);
  HWND transparent =
      host.Add(L"Button", L"", BS_PUSHBUTTON | BS_FLAT, 10, 50, 80, 24, WS_EX_TRANSPARENT);
  skin::ApplySkin(host.hwnd());
  // At rest a flat button shows no face: the dialog's back appears, or the back of Edit group 0 if
  // the button has WS_EX_TRANSPARENT. Hover brings the face.
  EXPECT_EQ(kClientBack, Centre(button));
  EXPECT_EQ(kEditBack[0], Centre(transparent));
  ::SendMessageW(transparent, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(kButtonFace[theme::kStateHover], Centre(transparent));
}

TEST_F(ButtonSkin, GroupBoxAndEtchedLinesUseTheGroupBoxColours) {
  HWND group = Skinned(L"", BS_GROUPBOX, 120, 80);
  // Both sides are a dark line with a light one to its right: columns 0 and 1, then 118 and 119 of
  // a width of 120. Row 40 is halfway down, away from the horizontal lines.
  EXPECT_EQ(kGroupBox, ClientPixel(group, 0, 40));
  EXPECT_EQ(kGroupBoxLight, ClientPixel(group, 1, 40));
  EXPECT_EQ(kGroupBox, ClientPixel(group, 118, 40));
  EXPECT_EQ(kGroupBoxLight, ClientPixel(group, 119, 40));

  HWND etched = host.Add(L"Static", L"", SS_ETCHEDHORZ, 10, 120, 100, 2);
  skin::ApplySkin(host.hwnd());
  ::InvalidateRect(etched, nullptr, TRUE);
  ::UpdateWindow(etched);
  EXPECT_EQ(kGroupBox, WindowPixel(etched, 50, 0));
  EXPECT_EQ(kGroupBoxLight, WindowPixel(etched, 50, 1));
}

TEST_F(ButtonSkin, FocusRectangleOnlyWithClassicFocus) {
  for (bool classic : {true, false}) {
    SCOPED_TRACE(classic);
    // Set before the button is made. Each pass destroys its button, so the next one takes the same
    // place.
    scoped.get().SetClassicFocus(classic);
    HWND button = Skinned(L"", BS_PUSHBUTTON, 80, 24);
    ::SetFocus(button);
    // The dotted rectangle starts at 3, 3 with a black dot.
    const COLORREF corner = ClientPixel(button, 3, 3);
    if (classic) {
      EXPECT_EQ(RGB(0, 0, 0), corner);
    } else {
      EXPECT_EQ(kButtonFace[theme::kStateFocused], corner);
    }
    ::DestroyWindow(button);
  }
}

}  // namespace
