/*
 * Loads theme JSON from text and files and checks the colours, radii and brushes that come back,
 * above all for values that are missing, malformed or of the wrong type. The ThemeFile fixture
 * puts fake system colours in place for its lifetime, which gives the fallbacks fixed values to
 * compare with. Each test loads first and queries afterwards. File colours are written red first
 * while a COLORREF keeps red in its lowest byte, so '#203040' is expected as 0x403020. The last
 * test leaves the fakes out and loads the real theme files beside the program.
 */
#include "ui/theme/color_theme_file.h"

#include <gtest/gtest.h>

#include "foundation/text/text_file.h"
#include "tests/support/test_paths.h"
#include "tests/ui/theme/fake_system_colors.h"

namespace {

using common::ColorThemeFile;
using common::ParseColor;
using theme::kNoColor;
using namespace fake_colors;

class ThemeFile : public testing::Test {
 protected:
  // Quotes are written as ' to keep the fixtures readable.
  bool Load(std::wstring text) {
    // The text was taken by value, so it can be changed in place. Each apostrophe is replaced, so
    // a fixture cannot contain a literal one.
    for (wchar_t& c : text) {
      if (c == L'\'') c = L'"';
    }
    return theme_.LoadFromText(text);
  }

  // Must stay declared before theme_: members are built in this order and destroyed in reverse, so
  // the fake colours are in place for the theme's whole life.
  theme::ScopedSystemColors colors_{&FakeSystemColor};
  ColorThemeFile theme_;
};

// One digit is repeated six times ("#8" is 0x888888), two digits are repeated three times, and
// three digits are doubled each: "bad" is BB, AA, DD. Four or seven digits give kNoColor. Spaces
// may come before the '#' but not after it, and a ';' ends the colour, so the "x" behind it is
// ignored.
TEST(ParseColor, AcceptsGreysShortAndLongForms) {
  struct Case {
    const wchar_t* text;
    COLORREF expected;
  } cases[] = {
      {L"#FFF", 0xFFFFFF},     {L"FFFFFF", 0xFFFFFF},    {L"  #ffffff", 0xFFFFFF},
      {L"#80", 0x808080},      {L"#8", 0x888888},        {L"bad", RGB(0xBB, 0xAA, 0xDD)},
      {L"#123456", 0x563412},  {L"#1a2B3c;x", 0x3C2B1A}, {L"#1234", kNoColor},
      {L"#1234567", kNoColor}, {L"#12345g", kNoColor},   {L"", kNoColor},
      {L"   ", kNoColor},      {L"#", kNoColor},         {L"##FFF", kNoColor},
      {L"red", kNoColor},      {L"# FFF", kNoColor},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, ParseColor(c.text)) << c.text;
}

// The second row shows that the radii are not independent: a border radius of 4 comes out as 0
// beside a button radius of -3. In the third row the quoted '5' is not a number, so the default 2
// stays, and the 0 is not a boolean, so the focus setting stays true.
TEST_F(ThemeFile, ReadsCommonMembersAndKeepsDefaultsForBadOnes) {
  struct Case {
    const wchar_t* common;
    int buttonRadius, borderRadius;
    bool focus;
  } cases[] = {
      {L"{'ButtonRadius': 5, 'WindowBorderRadius': 3, 'PaintClassicFocus': false}", 5, 3, false},
      {L"{'ButtonRadius': -3, 'WindowBorderRadius': 4}", 0, 0, true},
      {L"{'ButtonRadius': '5', 'WindowBorderRadius': -1, 'PaintClassicFocus': 0}", 2, 0, true},
      {L"{}", 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.common);
    // A new object for each row, so that a value read from one row cannot pass for a default in
    // the next.
    ColorThemeFile file;
    std::wstring text = std::wstring(L"{\"Common\": ") + c.common + L"}";
    for (wchar_t& ch : text) {
      if (ch == L'\'') ch = L'"';
    }
    ASSERT_TRUE(file.LoadFromText(text));
    EXPECT_EQ(c.buttonRadius, file.ButtonRadius());
    EXPECT_EQ(c.borderRadius, file.WindowBorderRadius());
    EXPECT_EQ(c.focus, file.PaintClassicFocus());
  }
}

TEST_F(ThemeFile, CommonColoursFallBack) {
  ASSERT_TRUE(
      Load(L"{'Common': {'ClientBackColor': '#203040', 'GroupBoxColor': 'nope', "
           L"'GroupBoxHighlightColor': '#EEE'}}"));
  EXPECT_EQ(0x403020u, theme_.ClientBackColor());
  EXPECT_NE(nullptr, theme_.ClientBackBrush());
  // A group box colour that cannot be parsed stays unset, while the dialog background below falls
  // back to the button face.
  EXPECT_EQ(kNoColor, theme_.GroupBoxColor());
  EXPECT_EQ(0xEEEEEEu, theme_.GroupBoxHighlightColor());

  ColorThemeFile file;
  // A number in place of a string counts as a missing colour.
  ASSERT_TRUE(file.LoadFromText(L"{\"Common\": {\"ClientBackColor\": 123}}"));
  EXPECT_EQ(g_face, file.ClientBackColor());
}

// A state group that is absent is a copy of Normal. One that is present is taken as written, so
// its missing frame colours stay unset even where Normal has them.
TEST_F(ThemeFile, MissingStatesCopyNormalAndPartialStatesStayPartial) {
  ASSERT_TRUE(
      Load(L"{'Window': {'Normal': {'Back': '#101010', 'Text': '#EEE', 'Caption': 7}},"
           L" 'Button': {'Normal': {'BackTop': '#111', 'Border': '#222'},"
           L"            'Pressed': {'BackTop': '#333', 'Text': '#FFF'}},"
           L" 'WindowButton': {'Hover': {'Main': '#444'}},"
           L" 'Icon': {'Normal': {'Gleam': '#1', 'Main': '#2', 'Shadow': '#3'}}}"));

  EXPECT_EQ(0x101010u, theme_.GetWindowColors(0).Back);
  EXPECT_EQ(0xEEEEEEu, theme_.GetWindowColors(0).Text);
  EXPECT_EQ(kNoColor, theme_.GetWindowColors(0).Caption);  // a number is no colour
  EXPECT_EQ(theme_.GetWindowColors(0), theme_.GetWindowColors(3));

  theme::ButtonColors normal = theme_.GetButtonColors(0);
  EXPECT_EQ(0x111111u, normal.BackTop);
  EXPECT_EQ(kNoColor, normal.GleamTop);
  // Normal gives no Text here, and the system's button text colour steps in; the frame colours
  // have no such substitute.
  EXPECT_EQ(kButtonText, normal.Text);
  for (int state : {1, 3, 4}) EXPECT_EQ(normal, theme_.GetButtonColors(state)) << state;
  theme::ButtonColors pressed = theme_.GetButtonColors(2);
  EXPECT_EQ(0x333333u, pressed.BackTop);
  EXPECT_EQ(kNoColor, pressed.Border);  // not completed from Normal
  EXPECT_EQ(0xFFFFFFu, pressed.Text);

  // Only Hover given: the other states stay unset.
  EXPECT_EQ(0x444444u, theme_.GetWindowButtonColors(1).Main);
  for (int state : {0, 2, 3})
    EXPECT_EQ(theme::WindowButtonColors{}, theme_.GetWindowButtonColors(state));

  // With only Normal given, the four states answer alike. The greys 1, 2 and 3 are all different,
  // so a mix-up of the three members would show.
  for (int state : {0, 1, 2, 3}) {
    EXPECT_EQ((theme::IconColors{0x111111, 0x222222, 0x333333}), theme_.GetIconColors(state));
  }
}

TEST_F(ThemeFile, FileColoursIgnoreTheCallersBackground) {
  ASSERT_TRUE(Load(L"{'Button': {'Normal': {'BackTop': '#111'}}}"));
  // The extra arguments are a background and a border colour from which the built-in theme derives
  // its shades. Here they must have no effect: BackTop stays as in the file and Border stays unset
  // instead of becoming 0x0000FF.
  EXPECT_EQ(0x111111u, theme_.GetButtonColors(0, 0xFFFFFF, 0x0000FF).BackTop);
  EXPECT_EQ(kNoColor, theme_.GetButtonColors(0, 0xFFFFFF, 0x0000FF).Border);
  EXPECT_FALSE(theme_.IsDefault());
}

TEST_F(ThemeFile, EditGroupsReadWithTheirFallbacksAndOwnBrushes) {
  ASSERT_TRUE(
      Load(L"{'Edit': {'Normal': {'Back': '#202020', 'Text': '#DDD', 'Border': '#555'},"
           L"          'Focused': {'Border': '#0AF'}}}"));
  const theme::EditColors& normal = theme_.GetEditColors(0);
  EXPECT_EQ(0x202020u, normal.Back());
  EXPECT_EQ(0xDDDDDDu, normal.Text);
  // Hover is absent and so copies Normal's colours, but it must have a brush of its own. A shared
  // handle would have two owners.
  const theme::EditColors& hover = theme_.GetEditColors(1);
  EXPECT_EQ(0x555555u, hover.Border);
  EXPECT_EQ(0x202020u, hover.Back());
  ASSERT_NE(nullptr, hover.BackBrush());
  EXPECT_NE(normal.BackBrush(), hover.BackBrush());
  const theme::EditColors& focused = theme_.GetEditColors(4);
  EXPECT_EQ(0xFFAA00u, focused.Border);
  EXPECT_EQ(kNoColor, focused.ShadowTop);
  // Focused is present with just a Border, so its Back comes from the system's window colour and
  // not from Normal's 0x202020.
  EXPECT_EQ(kWindow, focused.Back());
  // A written Edit group without Text gets the button text colour; with no Edit object at all, the
  // text is the window text colour.
  EXPECT_EQ(kButtonText, focused.Text);
}

TEST_F(ThemeFile, EmptyObjectLoadsWithEditDerivedFromTheUnsetButton) {
  ASSERT_TRUE(Load(L"{}"));
  for (int state : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(state);
    EXPECT_EQ(theme::WindowColors{}, theme_.GetWindowColors(state));
    EXPECT_EQ(theme::WindowButtonColors{}, theme_.GetWindowButtonColors(state));
    EXPECT_EQ(theme::IconColors{}, theme_.GetIconColors(state));
    EXPECT_EQ(theme::ButtonColors{}, theme_.GetButtonColors(state));
    const theme::EditColors& edit = theme_.GetEditColors(state);
    EXPECT_EQ(kNoColor, edit.Border);
    EXPECT_EQ(kNoColor, edit.ShadowTop);
    EXPECT_EQ(kWindow, edit.Back());
    EXPECT_NE(nullptr, edit.BackBrush());
    // State 3 is the disabled one and takes the grey text colour.
    EXPECT_EQ(state == 3 ? kGrayText : kWindowText, edit.Text);
  }
  EXPECT_EQ(2, theme_.ButtonRadius());
  EXPECT_EQ(0, theme_.WindowBorderRadius());
  EXPECT_TRUE(theme_.PaintClassicFocus());
  EXPECT_EQ(kNoColor, theme_.GroupBoxColor());
  // Without a "Common" object the dialog background is the button face, as
  // for a missing colour inside it, rather than black without a brush.
  EXPECT_EQ(g_face, theme_.ClientBackColor());
  EXPECT_NE(nullptr, theme_.ClientBackBrush());
}

TEST_F(ThemeFile, EditDerivedFromTheButtonNormalGroup) {
  ASSERT_TRUE(
      Load(L"{'Button': {'Normal': {'ShadowTop': '#1', 'Border': '#2', "
           L"'ShadowBottom': '#3', 'Text': '#4'}}}"));
  const theme::EditColors& edit = theme_.GetEditColors(1);
  EXPECT_EQ(0x111111u, edit.ShadowTop);
  EXPECT_EQ(0x222222u, edit.Border);
  EXPECT_EQ(0x333333u, edit.ShadowBottom);
  // Only the frame colours are taken from the button. Its Text, '#4', would give 0x444444 and is
  // not used for fields.
  EXPECT_EQ(kWindowText, edit.Text);
}

TEST_F(ThemeFile, RefusesWhatIsNoThemeObject) {
  // The last three are valid JSON whose top level is not an object, so parsing alone is not enough
  // to accept a text.
  for (const wchar_t* text : {L"", L"   ", L"[{}]", L"\"text\"", L"42"}) {
    ColorThemeFile file;
    EXPECT_FALSE(file.LoadFromText(text)) << text;
  }
  testing_support::TempFolder folder;
  EXPECT_FALSE(theme_.LoadFromFile(folder.Child(L"missing.json")));
  // An empty name, names with path separators and an unknown theme must fail in both loading
  // functions; the free function reports this with a null pointer.
  for (const wchar_t* name : {L"", L"..\\Options", L"a/b", L"NoSuchTheme"}) {
    EXPECT_FALSE(theme_.Load(name)) << name;
    EXPECT_EQ(nullptr, common::LoadColorThemeFile(name)) << name;
  }
}

TEST_F(ThemeFile, ReadsFilesByTheirByteOrderMark) {
  testing_support::TempFolder folder;
  std::wstring path = folder.Child(L"Wide.json");
  // Little-endian UTF-16 behind its byte order mark, with a zero byte after each character. The
  // literal is split before the 7 because "\07" would be read as a single octal escape and lose
  // both characters.
  const char bytes[] =
      "\xFF\xFE{\0\"\0C\0o\0m\0m\0o\0n\0\"\0:\0{\0\"\0B\0u\0t\0t\0o\0n\0"
      "R\0a\0d\0i\0u\0s\0\"\0:\0"
      "7\0}\0}\0";
  // The length is passed explicitly because the first zero byte would end a plain C string. The
  // subtraction drops the terminator that the compiler adds, which is not part of the UTF-16 text.
  ASSERT_TRUE(testing_support::WriteFileBytes(path, std::string(bytes, sizeof(bytes) - 1)));
  ASSERT_TRUE(theme_.LoadFromFile(path));
  EXPECT_EQ(7, theme_.ButtonRadius());
}

TEST(ShippedThemes, EveryThemeBesideTheProgramLoads) {
  std::wstring folder = testing_support::ProgramFolder() + L"\\Themes";
  WIN32_FIND_DATAW found = {};
  HANDLE search = ::FindFirstFileW((folder + L"\\*.json").c_str(), &found);
  // Also fails when the folder is missing or holds no theme, so the test cannot pass without
  // loading something.
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  int count = 0;
  // FindFirstFileW has already filled in the first match, so the body must run before the next one
  // is fetched.
  do {
    SCOPED_TRACE(found.cFileName);
    ColorThemeFile file;
    ASSERT_TRUE(file.LoadFromFile(folder + L"\\" + found.cFileName));
    EXPECT_NE(kNoColor, file.GetWindowColors(0).Back);
    EXPECT_NE(kNoColor, file.GetWindowColors(0).Text);
    EXPECT_NE(kNoColor, file.GetButtonColors(0).BackTop);
    // State 3 may come from its own group or be a copy of Normal; either way disabled buttons need
    // a text colour.
    EXPECT_NE(kNoColor, file.GetButtonColors(3).Text);
    EXPECT_NE(kNoColor, file.GetIconColors(0).Main);
    ++count;
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  EXPECT_GT(count, 0);
}

}  // namespace
