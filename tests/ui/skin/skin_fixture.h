// A theme of colours that no real system uses, made current for one test,
// and a host dialog on screen whose pixels the tests read back.
#pragma once

#include <windows.h>

#include <string>

#include "ui/theme/color_theme.h"

namespace skin_test {

// Every group of every state has colours of its own, so a pixel tells which
// group painted it.
class TestTheme : public theme::ColorTheme {
 public:
  TestTheme();
  void DeriveButtonColors(COLORREF, COLORREF) override {}
  bool IsDefault() const override { return isDefault; }

  theme::ButtonColors& Button(int state) { return button_[state]; }
  theme::EditColors& Edit(int index) { return edit_[index]; }
  theme::WindowColors& Window(int index) { return window_[index]; }
  theme::WindowButtonColors& WindowButton(int state) { return windowButton_[state]; }
  theme::IconColors& Icon(int state) { return icon_[state]; }
  void SetRadius(int radius) { buttonRadius_ = radius; }
  void SetBorderRadius(int radius) { windowBorderRadius_ = radius; }
  void SetGroupBox(COLORREF color, COLORREF highlight) {
    groupBoxColor_ = color;
    groupBoxHighlightColor_ = highlight;
  }
  void SetClassicFocus(bool on) { paintClassicFocus_ = on; }

  bool isDefault = false;
};

// Colours by group and state: kButton[state] is the flat face of that
// Button state, kEdit[index] the back of that Edit group.
constexpr COLORREF kClientBack = RGB(0x20, 0x40, 0x60);
constexpr COLORREF kButtonFace[5] = {RGB(0x10, 0x80, 0x10), RGB(0x10, 0x90, 0x20),
                                     RGB(0x10, 0xA0, 0x30), RGB(0x10, 0xB0, 0x40),
                                     RGB(0x10, 0xC0, 0x50)};
constexpr COLORREF kButtonBorder = RGB(0x01, 0x02, 0x03);
constexpr COLORREF kButtonText[5] = {RGB(0xF0, 0xF1, 0x01), RGB(0xF0, 0xF1, 0x02),
                                     RGB(0xF0, 0xF1, 0x03), RGB(0xF0, 0xF1, 0x04),
                                     RGB(0xF0, 0xF1, 0x05)};
constexpr COLORREF kEditBack[4] = {RGB(0xE0, 0x10, 0x10), RGB(0xE0, 0x20, 0x10),
                                   RGB(0xE0, 0x30, 0x10), RGB(0xE0, 0x40, 0x10)};
constexpr COLORREF kEditText[4] = {RGB(0x30, 0x01, 0xA0), RGB(0x30, 0x02, 0xA0),
                                   RGB(0x30, 0x03, 0xA0), RGB(0x30, 0x04, 0xA0)};
constexpr COLORREF kEditBorder = RGB(0x70, 0x71, 0x72);
constexpr COLORREF kEditShadow = RGB(0x50, 0x51, 0x52);
constexpr COLORREF kIconGleam[4] = {RGB(0xA1, 0, 0), RGB(0xA2, 0, 0), RGB(0xA3, 0, 0),
                                    RGB(0xA4, 0, 0)};
constexpr COLORREF kGroupBox = RGB(0x33, 0x44, 0x55);
constexpr COLORREF kGroupBoxLight = RGB(0xCC, 0xDD, 0xEE);
constexpr COLORREF kCaption[2] = {RGB(0x60, 0x10, 0x60), RGB(0x61, 0x11, 0x61)};
constexpr COLORREF kFrameBorder[2] = {RGB(0x05, 0x06, 0x07), RGB(0x08, 0x09, 0x0A)};
constexpr COLORREF kCaptionButtonBack[4] = {RGB(0x90, 0x10, 0x10), RGB(0x90, 0x20, 0x10),
                                            RGB(0x90, 0x30, 0x10), RGB(0x90, 0x40, 0x10)};

// Makes a new TestTheme current for the scope; the built-in theme follows.
class ScopedTheme {
 public:
  explicit ScopedTheme(bool windowStyle = true);
  ScopedTheme(const ScopedTheme&) = delete;
  ScopedTheme& operator=(const ScopedTheme&) = delete;
  ~ScopedTheme();
  TestTheme& get() const { return *theme_; }

 private:
  TestTheme* theme_;
};

// A dialog-class popup on screen (nothing else draws over it there), with
// child controls created on demand. Destroyed with the object.
class Host {
 public:
  explicit Host(DWORD style = WS_POPUP | WS_VISIBLE, int width = 400, int height = 300);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  HWND hwnd() const { return hwnd_; }
  HWND Add(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int width,
           int height, DWORD exStyle = 0, HWND parent = nullptr);

 private:
  HWND hwnd_ = nullptr;
};

// Paints what is pending, then reads a pixel of the window (client
// coordinates, or window coordinates for the non-client area).
COLORREF ClientPixel(HWND window, int x, int y);
COLORREF WindowPixel(HWND window, int x, int y);

}  // namespace skin_test
