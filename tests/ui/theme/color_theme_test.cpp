/*
 * Checks the colour arithmetic, the groups that the built-in theme derives from system colours,
 * the replacement of the current theme and the shared fonts. The FakeColors tests swap the source
 * of system colours, so results can be computed from g_face and fixed values. Many of those
 * expectations call AdjustLuminance themselves, which is why it is also tested alone against
 * literal colours. The current theme and the fonts are shared by the whole process, so the test
 * that replaces the theme ends by putting the built-in one back.
 */
#include "ui/theme/color_theme.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <cstdlib>

#include "tests/ui/theme/fake_system_colors.h"

namespace {

using theme::ButtonColors;
using theme::ColorTheme;
using theme::DefaultColorTheme;
using theme::kNoColor;

using namespace fake_colors;

class FakeColors : public testing::Test {
 protected:
  // g_face is a global that a test may darken. Without this reset, later tests would derive their
  // colours from the dark face.
  void TearDown() override { g_face = kLightFace; }
  theme::ScopedSystemColors colors_{&FakeSystemColor};
};

// Lightness on the 0..240 scale of ColorRGBToHLS, the scale on which the deltas in these tests are
// given.
int Lightness(COLORREF color) {
  WORD h = 0, l = 0, s = 0;
  ::ColorRGBToHLS(color, &h, &l, &s);
  return l;
}

// 0x808080 has a lightness of about 120, so 200 up or down passes the end of the 0..240 scale and
// must stop at white or black. The zero rows need an exact result because a trip to HLS and back
// rounds and could change a channel.
TEST(AdjustLuminance, ClampsAtBlackAndWhiteAndKeepsZeroDeltaExact) {
  struct Case {
    COLORREF color;
    int delta;
    COLORREF expected;
  } cases[] = {
      {0xFFFFFF, 60, 0xFFFFFF},   {0x000000, -10, 0x000000}, {0x808080, 200, 0xFFFFFF},
      {0x808080, -200, 0x000000}, {0x123456, 0, 0x123456},   {0x010203, 0, 0x010203},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, theme::AdjustLuminance(c.color, c.delta))
        << std::hex << c.color << " by " << std::dec << c.delta;
  }
}

TEST(AdjustLuminance, MovesLightnessAndKeepsGreysGrey) {
  COLORREF lighter = theme::AdjustLuminance(0x808080, 20);
  EXPECT_EQ(GetRValue(lighter), GetGValue(lighter));
  EXPECT_EQ(GetGValue(lighter), GetBValue(lighter));
  // Lightness 120 + 20 on the 0..240 scale is about 149 of 255.
  EXPECT_LE(std::abs(GetRValue(lighter) - 149), 1);

  COLORREF blue = RGB(40, 80, 200);
  COLORREF darker = theme::AdjustLuminance(blue, -30);
  // The conversion works in whole numbers in both directions, so one step of difference is
  // allowed.
  EXPECT_LE(std::abs(Lightness(darker) - (Lightness(blue) - 30)), 1);
  EXPECT_GT(GetBValue(darker), GetRValue(darker));
}

// The limit is inclusive: 0xE4 is 228 and light, 0xE3 is 227 and not. 0x0000FF is pure red in a
// COLORREF, so one full channel is not enough.
TEST(IsLightColor, ThresholdIsLuminance228) {
  struct Case {
    COLORREF color;
    bool light;
  } cases[] = {
      {0xFFFFFF, true}, {0xE4E4E4, true},  {0xE3E3E3, false},
      {0xF0F0F0, true}, {0x0000FF, false}, {0x000000, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.light, theme::IsLightColor(c.color)) << std::hex << c.color;
}

TEST_F(FakeColors, DefaultThemeTakesItsFrameFromSystemColours) {
  DefaultColorTheme t;
  EXPECT_TRUE(t.IsDefault());
  EXPECT_EQ(2, t.ButtonRadius());
  EXPECT_EQ(1, t.WindowBorderRadius());
  EXPECT_EQ(g_face, t.ClientBackColor());
  EXPECT_NE(nullptr, t.ClientBackBrush());

  const theme::WindowColors& normal = t.GetWindowColors(0);
  EXPECT_EQ(g_face, normal.Back);
  EXPECT_EQ(0xFBFAF9u, normal.BorderInner);
  // The border is not a system colour as it stands but one made 20 lighter.
  EXPECT_EQ(theme::AdjustLuminance(0x203040, 20), normal.Border);
  EXPECT_EQ(0x010203u, normal.Text);
  EXPECT_EQ(kNoColor, normal.Caption);
  const theme::WindowColors& disabled = t.GetWindowColors(3);
  // The disabled group uses one grey for both its border and its text.
  EXPECT_EQ(0x7A7B7Cu, disabled.Border);
  EXPECT_EQ(0x7A7B7Cu, disabled.Text);

  EXPECT_EQ(normal.Border, t.GroupBoxColor());
  EXPECT_EQ(normal.BorderInner, t.GroupBoxHighlightColor());

  EXPECT_EQ(0x5E5E5Eu, t.GetIconColors(0).Main);
  EXPECT_EQ(0xFFFFFFu, t.GetWindowButtonColors(1).Shadow);
  EXPECT_EQ(0x383838u, t.GetIconColors(2).Main);
  EXPECT_EQ(0x7A7B7Cu, t.GetIconColors(3).Gleam);
  EXPECT_EQ(theme::AdjustLuminance(g_face, 25), t.GetWindowButtonColors(3).Shadow);
  EXPECT_EQ(kNoColor, t.GetWindowButtonColors(0).Back);
  EXPECT_EQ(kNoColor, t.GetWindowButtonColors(0).Border);
}

// On a light face the button gets darker from top to bottom: BackTop is the face less 10,
// BackBottom the face less 30.
TEST_F(FakeColors, LightFaceGivesDarkeningButtonGradient) {
  DefaultColorTheme t;
  ButtonColors normal = t.GetButtonColors(0);
  COLORREF border = t.GetWindowColors(0).Border;
  EXPECT_EQ(g_face, normal.ShadowTop);
  EXPECT_EQ(border, normal.Border);
  EXPECT_EQ(theme::AdjustLuminance(g_face, 60), normal.GleamTop);
  EXPECT_EQ(theme::AdjustLuminance(g_face, -10), normal.BackTop);
  EXPECT_EQ(theme::AdjustLuminance(g_face, -30), normal.BackBottom);
  EXPECT_EQ(theme::AdjustLuminance(g_face, -35), normal.GleamBottom);
  EXPECT_EQ(normal.GleamTop, normal.ShadowBottom);
  EXPECT_EQ(0x010203u, normal.Text);

  ButtonColors hover = t.GetButtonColors(1);
  EXPECT_EQ(theme::AdjustLuminance(border, 50), hover.Border);
  // Levels out the one difference that is expected, so that comparing the whole groups proves
  // hover changes nothing but the border.
  hover.Border = normal.Border;
  EXPECT_EQ(normal, hover);

  ButtonColors pressed = t.GetButtonColors(2);
  EXPECT_EQ(theme::AdjustLuminance(g_face, -30), pressed.ShadowTop);
  EXPECT_EQ(theme::AdjustLuminance(border, -10), pressed.Border);
  EXPECT_EQ(theme::AdjustLuminance(g_face, -60), pressed.BackTop);
  EXPECT_EQ(pressed.BackTop, pressed.GleamBottom);
  EXPECT_EQ(theme::AdjustLuminance(g_face, 60), pressed.ShadowBottom);

  ButtonColors disabled = t.GetButtonColors(3);
  EXPECT_EQ(0x7A7B7Cu, disabled.Border);
  EXPECT_EQ(0x7A7B7Cu, disabled.Text);
  EXPECT_EQ(normal.BackTop, disabled.BackTop);
  // State 4 has the same colours as Normal in the built-in theme.
  EXPECT_EQ(normal, t.GetButtonColors(4));
}

TEST_F(FakeColors, DarkFaceGivesLighteningButtonGradient) {
  // Must be set before the theme is constructed, so that its groups are derived from the dark
  // face.
  g_face = 0x403830;
  DefaultColorTheme t;
  ButtonColors normal = t.GetButtonColors(0);
  EXPECT_EQ(theme::AdjustLuminance(g_face, 30), normal.GleamTop);
  // A face below the lightness limit is made lighter instead of darker: 30 at the top down to 20
  // at the bottom, where a light face gets -10 and -30.
  EXPECT_EQ(theme::AdjustLuminance(g_face, 30), normal.BackTop);
  EXPECT_EQ(theme::AdjustLuminance(g_face, 20), normal.BackBottom);
  EXPECT_EQ(theme::AdjustLuminance(g_face, 10), normal.GleamBottom);
  EXPECT_GT(Lightness(normal.BackTop), Lightness(g_face));
}

TEST_F(FakeColors, ButtonShadesFollowTheCallersBackgroundUntilAskedWithout) {
  DefaultColorTheme t;
  // Kept as copies, because GetButtonColors hands out a stored group that a later call may derive
  // anew; through a reference the last comparison could compare a group with itself.
  ButtonColors own = t.GetButtonColors(0);
  ButtonColors fitted = t.GetButtonColors(0, 0x202020, 0x0000FF);
  EXPECT_EQ(0x202020u, fitted.ShadowTop);
  EXPECT_EQ(0x0000FFu, fitted.Border);
  EXPECT_EQ(theme::AdjustLuminance(0x202020, 30), fitted.BackTop);
  // Asking without a background must bring back the theme's own shades. Otherwise one caller's
  // colours would leak into the next button drawn.
  EXPECT_EQ(own, t.GetButtonColors(0));
}

TEST_F(FakeColors, EditGroupsCopyButtonFrameAndOwnTheirBrushes) {
  DefaultColorTheme t;
  ButtonColors button = t.GetButtonColors(0);
  const theme::EditColors& normal = t.GetEditColors(0);
  EXPECT_EQ(button.ShadowTop, normal.ShadowTop);
  EXPECT_EQ(button.Border, normal.Border);
  EXPECT_EQ(button.ShadowBottom, normal.ShadowBottom);
  EXPECT_EQ(0xFEFDFCu, normal.Back());
  EXPECT_EQ(0x010203u, normal.Text);

  const theme::EditColors& disabled = t.GetEditColors(3);
  EXPECT_EQ(0x7A7B7Cu, disabled.Border);
  EXPECT_EQ(0x7A7B7Cu, disabled.Text);
  EXPECT_EQ(normal.Back(), disabled.Back());

  // States 0, 1, 3 and 4 have groups of their own. State 2 is left out because it shares Normal's
  // group and therefore its brush.
  const HBRUSH brushes[] = {t.GetEditColors(0).BackBrush(), t.GetEditColors(1).BackBrush(),
                            t.GetEditColors(3).BackBrush(), t.GetEditColors(4).BackBrush()};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(nullptr, brushes[i]);
    // Comparing with earlier entries only covers each of the six pairs once.
    for (int j = 0; j < i; ++j) EXPECT_NE(brushes[j], brushes[i]);
  }

  theme::EditColors copy = normal;
  // A copy must create its own brush; with a shared handle, destroying one of the two would leave
  // the other with a deleted brush.
  EXPECT_NE(normal.BackBrush(), copy.BackBrush());
  // Setting no colour does not leave the field without a background: it returns to the system's
  // window colour.
  copy.SetBack(kNoColor);
  EXPECT_EQ(0xFEFDFCu, copy.Back());
  LOGBRUSH info = {};
  // Reads the colour out of the brush itself, since colour and brush are stored separately and
  // must change together.
  ASSERT_TRUE(::GetObjectW(copy.BackBrush(), sizeof(info), &info));
  EXPECT_EQ(0xFEFDFCu, info.lbColor);
}

TEST_F(FakeColors, ClientBackColorUnsetMeansButtonFace) {
  DefaultColorTheme t;
  t.SetClientBackColor(0x112233);
  EXPECT_EQ(0x112233u, t.ClientBackColor());
  t.SetClientBackColor(kNoColor);
  EXPECT_EQ(g_face, t.ClientBackColor());
  LOGBRUSH info = {};
  // The brush must have been made again from the face colour; the brush for 0x112233 would still
  // be a valid handle but paint the wrong background.
  ASSERT_TRUE(::GetObjectW(t.ClientBackBrush(), sizeof(info), &info));
  EXPECT_EQ(g_face, info.lbColor);
}

// The kinds have different numbers of groups. Windows have them for 0 and 3, window buttons and
// icons for 0 to 3, buttons for 0 to 4, and edits for 0, 1, 3 and 4. So state 4 is Normal for an
// icon but a group of its own for a button, and 7 or -1 is Normal throughout.
TEST(ColorThemeStates, UnknownStatesFallBackToNormal) {
  DefaultColorTheme t;
  struct Case {
    int state;
    int window, four, button, edit;  // the state whose group is expected
  } cases[] = {
      {0, 0, 0, 0, 0}, {1, 0, 1, 1, 1}, {2, 0, 2, 2, 0},  {3, 3, 3, 3, 3},
      {4, 0, 0, 4, 4}, {7, 0, 0, 0, 0}, {-1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Addresses are compared, not colours, because two different groups can hold equal colours, as
    // button states 0 and 4 do.
    EXPECT_EQ(&t.GetWindowColors(c.window), &t.GetWindowColors(c.state));
    EXPECT_EQ(&t.GetWindowButtonColors(c.four), &t.GetWindowButtonColors(c.state));
    EXPECT_EQ(&t.GetIconColors(c.four), &t.GetIconColors(c.state));
    const ButtonColors* expected = &t.GetButtonColors(c.button);
    EXPECT_EQ(expected, &t.GetButtonColors(c.state));
    EXPECT_EQ(&t.GetEditColors(c.edit), &t.GetEditColors(c.state));
  }
  EXPECT_NE(&t.GetWindowColors(0), &t.GetWindowColors(3));
  EXPECT_NE(&t.GetEditColors(0), &t.GetEditColors(1));
}

// Reports its own destruction through a flag that the caller owns, so the flag has to outlive the
// theme.
class TrackedTheme : public ColorTheme {
 public:
  explicit TrackedTheme(bool* deleted) : deleted_(deleted) {}
  ~TrackedTheme() override { *deleted_ = true; }
  void DeriveButtonColors(COLORREF, COLORREF) override {}
  bool IsDefault() const override { return false; }

 private:
  bool* deleted_;
};

TEST(CurrentTheme, SetColorThemeReplacesAndDeletesTheOldTheme) {
  bool firstDeleted = false;
  auto first = std::make_unique<TrackedTheme>(&firstDeleted);
  // Taken before the move, which leaves the unique_ptr empty.
  ColorTheme* firstPointer = first.get();
  theme::SetColorTheme(std::move(first), true);
  EXPECT_EQ(firstPointer, theme::GetColorTheme());
  EXPECT_TRUE(theme::GetColorTheme()->EnableWindowStyle());
  EXPECT_FALSE(theme::GetColorTheme()->IsDefault());

  // Null asks for the built-in theme and not for no theme, so GetColorTheme still has something to
  // return. The old theme must already be deleted when the call returns.
  theme::SetColorTheme(nullptr, false);
  EXPECT_TRUE(firstDeleted);
  ASSERT_NE(nullptr, theme::GetColorTheme());
  EXPECT_TRUE(theme::GetColorTheme()->IsDefault());
  EXPECT_FALSE(theme::GetColorTheme()->EnableWindowStyle());
  EXPECT_EQ(&theme::GetCurrentTheme().get(), theme::GetColorTheme());
  // Leaves the built-in theme with window style enabled for the tests that run after this one.
  theme::SetColorTheme(nullptr, true);
}

LOGFONTW FontInfo(HFONT font) {
  LOGFONTW info = {};
  // ASSERT_TRUE is not possible in a function that returns a value. On failure the caller gets a
  // zeroed structure, and its own checks then fail as well.
  EXPECT_TRUE(::GetObjectW(font, sizeof(info), &info));
  return info;
}

// With every family present Segoe UI wins, and with none the result is Tahoma. The fourth row
// offers all names containing "Unicode" and expects "Arial Unicode", which therefore ranks before
// "Arial Unicode MS" and "Lucida Sans Unicode".
TEST(UiFonts, InterfaceFaceIsTheFirstPreferredFamilyFound) {
  struct Case {
    bool (*has)(const wchar_t*);
    const wchar_t* expected;
  } cases[] = {
      {[](const wchar_t*) { return false; }, L"Tahoma"},
      {[](const wchar_t*) { return true; }, L"Segoe UI"},
      {[](const wchar_t* f) { return std::wstring(f) == L"Arial Unicode MS"; },
       L"Arial Unicode MS"},
      {[](const wchar_t* f) { return std::wstring(f).find(L"Unicode") != std::wstring::npos; },
       L"Arial Unicode"},
      {[](const wchar_t* f) { return std::wstring(f) == L"Lucida Sans Unicode"; },
       L"Lucida Sans Unicode"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, theme::ChooseUiFontFace(c.has));
}

TEST(UiFonts, SharedFontsAreMadeOnceWithTheirSizesAndQuality) {
  DefaultColorTheme t;
  HFONT dialog = theme::GetDialogFont();
  ASSERT_NE(nullptr, dialog);
  // A repeated call must keep the existing fonts, because windows may already hold the handles.
  theme::CreateUiFonts();
  EXPECT_EQ(dialog, theme::GetDialogFont());

  HDC screen = ::GetDC(nullptr);
  int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);

  LOGFONTW info = FontInfo(dialog);
  EXPECT_STREQ(L"MS Shell Dlg 2", info.lfFaceName);
  // Points become pixels by size times dpi over 72, so 8 points at 96 dpi round to 11. The
  // negative sign asks for that character height instead of a cell height.
  EXPECT_EQ(-::MulDiv(8, dpi, 72), info.lfHeight);
  EXPECT_EQ(FW_NORMAL, info.lfWeight);

  info = FontInfo(theme::GetUiFont());
  // Runs the same choice against the fonts of this machine, so the test does not depend on one
  // family being installed.
  EXPECT_EQ(theme::ChooseUiFontFace(&theme::ScreenHasFontFamily), info.lfFaceName);
  EXPECT_EQ(-::MulDiv(9, dpi, 72), info.lfHeight);
  EXPECT_EQ(CLEARTYPE_QUALITY, info.lfQuality);

  ASSERT_NE(nullptr, theme::GetCaptionFont());
  EXPECT_EQ(CLEARTYPE_QUALITY, FontInfo(theme::GetCaptionFont()).lfQuality);
}

}  // namespace
