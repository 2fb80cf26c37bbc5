/*
 * Holds the colours and background brushes of the current theme and derives the built-in theme
 * from the system colours. Painting code reaches the theme through GetColorTheme and picks a
 * colour group by control state. Asking for button colours first runs DeriveButtonColors, which in
 * the default theme rewrites the shared button groups, so a returned reference shows the latest
 * derivation. The default constructor depends on its order: client background and window border
 * come first, then the buttons, then the edit fields that copy from them.
 */
#include "ui/theme/color_theme.h"

namespace theme {

EditColors::EditColors(const EditColors& other)
    : ShadowTop(other.ShadowTop),
      Border(other.Border),
      ShadowBottom(other.ShadowBottom),
      Text(other.Text) {
  // SetBack creates a second brush, as two owners of one handle would both delete it. Without a
  // brush the source's colour is copied as it is, so an unset group stays unset.
  if (other.brush_) {
    SetBack(other.back_);
  } else {
    back_ = other.back_;
  }
}

EditColors& EditColors::operator=(const EditColors& other) {
  // Self-assignment would replace the brush and invalidate a handle that a caller still uses.
  if (this == &other) return *this;
  ShadowTop = other.ShadowTop;
  Border = other.Border;
  ShadowBottom = other.ShadowBottom;
  Text = other.Text;
  if (other.brush_) {
    SetBack(other.back_);
  } else {
    back_ = other.back_;
    brush_.reset();
  }
  return *this;
}

void EditColors::SetBack(COLORREF color) {
  back_ = color == kNoColor ? SystemColor(COLOR_WINDOW) : color;
  brush_.reset(::CreateSolidBrush(back_));
}

ColorTheme::ColorTheme() { CreateUiFonts(); }

const WindowColors& ColorTheme::GetWindowColors(int state) const {
  return window_[state == kStateDisabled ? kWindowDisabled : kWindowNormal];
}

namespace {

// State numbers double as indices here. Focused is 4, one past the end of the four-entry arrays,
// so it falls back to Normal like any unknown state.
int FourStateIndex(int state) {
  return state == kStateHover || state == kStatePressed || state == kStateDisabled ? state : 0;
}

}  // namespace

const WindowButtonColors& ColorTheme::GetWindowButtonColors(int state) const {
  return windowButton_[FourStateIndex(state)];
}

const IconColors& ColorTheme::GetIconColors(int state) const {
  return icon_[FourStateIndex(state)];
}

const ButtonColors& ColorTheme::GetButtonColors(int state, COLORREF back, COLORREF border) {
  DeriveButtonColors(back, border);
  return button_[state >= kStateHover && state <= kStateFocused ? state : kNormal];
}

// Edit indices differ from the state numbers: Disabled is state 3 but index 2, and Focused is
// state 4 but index 3. Indexing by state would mix them up.
const EditColors& ColorTheme::GetEditColors(int state) const {
  switch (state) {
    case kStateHover:
      return edit_[kEditHover];
    case kStateDisabled:
      return edit_[kEditDisabled];
    case kStateFocused:
      return edit_[kEditFocused];
    default:
      return edit_[kEditNormal];
  }
}

void ColorTheme::SetClientBackColor(COLORREF color) {
  clientBackColor_ = color == kNoColor ? SystemColor(COLOR_BTNFACE) : color;
  clientBackBrush_.reset(::CreateSolidBrush(clientBackColor_));
}

DefaultColorTheme::DefaultColorTheme() {
  buttonRadius_ = 2;
  windowBorderRadius_ = 1;
  SetClientBackColor(SystemColor(COLOR_BTNFACE));

  WindowColors& normal = window_[kWindowNormal];
  normal.Back = SystemColor(COLOR_BTNFACE);
  normal.BorderInner = SystemColor(COLOR_BTNHIGHLIGHT);
  normal.Border = AdjustLuminance(SystemColor(COLOR_3DDKSHADOW), 20);
  normal.Text = SystemColor(COLOR_WINDOWTEXT);
  normal.Caption = kNoColor;

  WindowColors& disabled = window_[kWindowDisabled];
  disabled.Back = SystemColor(COLOR_BTNFACE);
  disabled.BorderInner = SystemColor(COLOR_BTNHIGHLIGHT);
  disabled.Border = SystemColor(COLOR_GRAYTEXT);
  disabled.Text = SystemColor(COLOR_GRAYTEXT);
  disabled.Caption = kNoColor;

  // Fixed greys for the glyphs: they read on any of the usual light faces.
  const IconColors glyphs[kFourStates] = {
      {0x191919, 0x5E5E5E, 0xF9F9F9},
      {0x393939, 0x7E7E7E, 0xFFFFFF},
      {0x111111, 0x383838, 0xC1C1C1},
      {SystemColor(COLOR_GRAYTEXT), SystemColor(COLOR_GRAYTEXT),
       AdjustLuminance(ClientBackColor(), 25)},
  };
  // Caption buttons share the glyph colours; their Back and Border stay kNoColor.
  for (int i = 0; i < kFourStates; ++i) {
    icon_[i] = glyphs[i];
    windowButton_[i].Gleam = glyphs[i].Gleam;
    windowButton_[i].Main = glyphs[i].Main;
    windowButton_[i].Shadow = glyphs[i].Shadow;
  }

  groupBoxColor_ = normal.Border;
  groupBoxHighlightColor_ = normal.BorderInner;

  DeriveButtonColors(ClientBackColor(), normal.Border);

  EditColors& edit = edit_[kEditNormal];
  edit.ShadowTop = button_[kNormal].ShadowTop;
  edit.Border = button_[kNormal].Border;
  edit.SetBack(SystemColor(COLOR_WINDOW));
  edit.ShadowBottom = button_[kNormal].ShadowBottom;
  edit.Text = SystemColor(COLOR_WINDOWTEXT);
  // Assignment gives every state its own brush. Hover and Focused look like Normal, while Disabled
  // changes its border and text below.
  edit_[kEditHover] = edit;
  edit_[kEditFocused] = edit;
  edit_[kEditDisabled] = edit;
  edit_[kEditDisabled].Border = button_[kDisabled].Border;
  edit_[kEditDisabled].Text = button_[kDisabled].Text;
}

void DefaultColorTheme::DeriveButtonColors(COLORREF back, COLORREF border) {
  if (back == kNoColor) back = ClientBackColor();
  if (border == kNoColor) border = window_[kWindowNormal].Border;

  ButtonColors normal;
  normal.ShadowTop = back;
  normal.Border = border;
  normal.Text = SystemColor(COLOR_WINDOWTEXT);
  // On a light background the face is darker than its surroundings, otherwise lighter.
  // RGB(240,240,240) counts as light and has a lightness of about 226 of 240: the gleam is capped
  // at white and the face runs from 216 to 196. A grey of 200 takes the other branch.
  if (IsLightColor(back)) {
    normal.GleamTop = AdjustLuminance(back, 60);
    normal.BackTop = AdjustLuminance(back, -10);
    normal.BackBottom = AdjustLuminance(back, -30);
    normal.GleamBottom = AdjustLuminance(back, -35);
  } else {
    normal.GleamTop = AdjustLuminance(back, 30);
    normal.BackTop = AdjustLuminance(back, 30);
    normal.BackBottom = AdjustLuminance(back, 20);
    normal.GleamBottom = AdjustLuminance(back, 10);
  }
  normal.ShadowBottom = normal.GleamTop;
  button_[kNormal] = normal;

  // Only the border tells Hover from Normal.
  button_[kHover] = normal;
  button_[kHover].Border = AdjustLuminance(border, 50);

  ButtonColors& pressed = button_[kPressed];
  pressed.ShadowTop = AdjustLuminance(back, -30);
  pressed.Border = AdjustLuminance(border, -10);
  // One shade for face and gleams removes the gradient, so the button looks pushed in.
  pressed.GleamTop = pressed.BackTop = pressed.BackBottom = pressed.GleamBottom =
      AdjustLuminance(back, -60);
  pressed.ShadowBottom = AdjustLuminance(back, 60);
  pressed.Text = SystemColor(COLOR_WINDOWTEXT);

  button_[kDisabled] = normal;
  button_[kDisabled].Border = SystemColor(COLOR_GRAYTEXT);
  button_[kDisabled].Text = SystemColor(COLOR_GRAYTEXT);

  button_[kFocused] = normal;
}

CurrentTheme::CurrentTheme() : theme_(std::make_unique<DefaultColorTheme>()) {}

void CurrentTheme::set(std::unique_ptr<ColorTheme> theme, bool enableWindowStyle) {
  // Until the next line theme_ is null, so neither the old theme's destructor nor the default
  // theme's constructor may call get().
  theme_.reset();
  theme_ = theme ? std::move(theme) : std::make_unique<DefaultColorTheme>();
  // A new theme starts with the flag on, so the caller's choice has to be applied after every
  // change.
  theme_->SetEnableWindowStyle(enableWindowStyle);
}

// The default theme is built during the first call; its constructor must not come back here, as
// the static is not ready yet.
CurrentTheme& GetCurrentTheme() {
  static CurrentTheme current;
  return current;
}

ColorTheme* GetColorTheme() { return &GetCurrentTheme().get(); }

void SetColorTheme(std::unique_ptr<ColorTheme> theme, bool enableWindowStyle) {
  GetCurrentTheme().set(std::move(theme), enableWindowStyle);
}

}  // namespace theme
