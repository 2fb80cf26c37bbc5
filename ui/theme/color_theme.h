// The colours, corner radii and fonts from which every themed painting of the
// program takes its look. Exactly one theme is current; painting code asks
// for it at every paint and never keeps it, since a theme change deletes the
// old theme and its brushes.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/win/unique_handle.h"
#include "ui/theme/luminance.h"
#include "ui/theme/system_colors.h"
#include "ui/theme/ui_fonts.h"

namespace theme {

// The state numbers of every themed control.
enum ThemeState : int {
  kStateNormal = 0,
  kStateHover = 1,
  kStatePressed = 2,
  kStateDisabled = 3,
  kStateFocused = 4,
};

// The frame of a top-level window.
struct WindowColors {
  COLORREF Back = kNoColor;
  COLORREF Border = kNoColor;
  COLORREF BorderInner = kNoColor;
  COLORREF Text = kNoColor;
  COLORREF Caption = kNoColor;
  bool operator==(const WindowColors&) const = default;
};

// The caption buttons.
struct WindowButtonColors {
  COLORREF Gleam = kNoColor;
  COLORREF Main = kNoColor;
  COLORREF Shadow = kNoColor;
  COLORREF Back = kNoColor;
  COLORREF Border = kNoColor;
  bool operator==(const WindowButtonColors&) const = default;
};

// Every button-like surface.
struct ButtonColors {
  COLORREF ShadowTop = kNoColor;
  COLORREF Border = kNoColor;
  COLORREF GleamTop = kNoColor;
  COLORREF BackTop = kNoColor;
  COLORREF BackBottom = kNoColor;
  COLORREF GleamBottom = kNoColor;
  COLORREF ShadowBottom = kNoColor;
  COLORREF Text = kNoColor;
  // The skin tracks the mouse over a control only when Hover differs from
  // Normal, so all eight colours take part.
  bool operator==(const ButtonColors&) const = default;
};

// Edit fields and lists. The group owns a brush of its back colour; a copy
// gets a brush of its own.
class EditColors {
 public:
  EditColors() = default;
  EditColors(const EditColors& other);
  EditColors& operator=(const EditColors& other);

  COLORREF ShadowTop = kNoColor;
  COLORREF Border = kNoColor;
  COLORREF ShadowBottom = kNoColor;
  COLORREF Text = kNoColor;

  COLORREF Back() const { return back_; }
  // kNoColor becomes the system colour COLOR_WINDOW; the brush is recreated.
  void SetBack(COLORREF color);
  // Null while no back colour was set.
  HBRUSH BackBrush() const { return brush_.get(); }

 private:
  COLORREF back_ = kNoColor;
  platform::Brush brush_;
};

// The small glyphs on caption buttons and icon buttons.
struct IconColors {
  COLORREF Gleam = kNoColor;
  COLORREF Main = kNoColor;
  COLORREF Shadow = kNoColor;
  bool operator==(const IconColors&) const = default;
};

class ColorTheme {
 public:
  ColorTheme(const ColorTheme&) = delete;
  ColorTheme& operator=(const ColorTheme&) = delete;

  // Recomputes the five Button groups for a back and a border colour;
  // kNoColor means the theme's own ClientBackColor and Normal Window Border.
  virtual void DeriveButtonColors(COLORREF back, COLORREF border) = 0;
  // True for the built-in theme; the user's own popup colours apply only then.
  virtual bool IsDefault() const = 0;
  virtual ~ColorTheme() = default;

  // Disabled for state 3, else Normal.
  const WindowColors& GetWindowColors(int state) const;
  // Hover for 1, Pressed for 2, Disabled for 3, else Normal.
  const WindowButtonColors& GetWindowButtonColors(int state) const;
  const IconColors& GetIconColors(int state) const;
  // Derives the groups for the colours first, so a control on a coloured
  // background gets shades fitted to it; then Hover for 1, Pressed for 2,
  // Disabled for 3, Focused for 4, else Normal. The next call may derive
  // again, so callers copy what they keep.
  const ButtonColors& GetButtonColors(int state, COLORREF back = kNoColor,
                                      COLORREF border = kNoColor);
  // Hover for 1, Disabled for 3, Focused for 4, else Normal (edits have no
  // pressed state).
  const EditColors& GetEditColors(int state) const;

  int ButtonRadius() const { return buttonRadius_; }
  int WindowBorderRadius() const { return windowBorderRadius_; }
  COLORREF GroupBoxColor() const { return groupBoxColor_; }
  COLORREF GroupBoxHighlightColor() const { return groupBoxHighlightColor_; }
  bool PaintClassicFocus() const { return paintClassicFocus_; }

  COLORREF ClientBackColor() const { return clientBackColor_; }
  // Null until a client back colour was set.
  HBRUSH ClientBackBrush() const { return clientBackBrush_.get(); }
  // kNoColor becomes the system colour COLOR_BTNFACE; the brush is recreated.
  void SetClientBackColor(COLORREF color);

  // The copy of the option that decides whether the program paints the
  // frames and captions of its top-level windows.
  bool EnableWindowStyle() const { return enableWindowStyle_; }
  void SetEnableWindowStyle(bool enable) { enableWindowStyle_ = enable; }

 protected:
  enum { kWindowStates = 2, kFourStates = 4, kButtonStates = 5 };
  // Indices of the four-state groups (window buttons, icons) and the Button
  // groups; the Edit groups use kEdit*.
  enum { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3, kFocused = 4 };
  enum { kEditNormal = 0, kEditHover = 1, kEditDisabled = 2, kEditFocused = 3 };
  enum { kWindowNormal = 0, kWindowDisabled = 1 };

  // Every group unset, the radii 2 and 0, classic focus on, the window style
  // on; the shared fonts are made with the first theme.
  ColorTheme();

  int buttonRadius_ = 2;
  int windowBorderRadius_ = 0;
  COLORREF groupBoxColor_ = kNoColor;
  COLORREF groupBoxHighlightColor_ = kNoColor;
  bool paintClassicFocus_ = true;
  WindowColors window_[kWindowStates];
  WindowButtonColors windowButton_[kFourStates];
  ButtonColors button_[kButtonStates];
  EditColors edit_[kFourStates];
  IconColors icon_[kFourStates];
  bool enableWindowStyle_ = true;

 private:
  COLORREF clientBackColor_ = 0;
  platform::Brush clientBackBrush_;
};

// The built-in theme: every colour derived from the system colours.
class DefaultColorTheme : public ColorTheme {
 public:
  DefaultColorTheme();
  void DeriveButtonColors(COLORREF back, COLORREF border) override;
  bool IsDefault() const override { return true; }
};

// Owns the current theme for the whole run; it starts as the default theme.
class CurrentTheme {
 public:
  CurrentTheme();
  ColorTheme& get() const { return *theme_; }
  // Deletes the current theme first, then takes the given one, or a new
  // default theme when there is none, with the window-style flag.
  void set(std::unique_ptr<ColorTheme> theme, bool enableWindowStyle);

 private:
  std::unique_ptr<ColorTheme> theme_;
};

CurrentTheme& GetCurrentTheme();

// The current theme; never null.
ColorTheme* GetColorTheme();
// Makes the theme current (a new default theme when there is none) with the
// window-style flag. The old theme is deleted, so nobody may keep a pointer
// to it or to its brushes.
void SetColorTheme(std::unique_ptr<ColorTheme> theme, bool enableWindowStyle);

}  // namespace theme
