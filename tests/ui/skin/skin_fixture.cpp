/*
 * Supplies what the skin tests share: a theme of recognisable colours, a host window and two pixel
 * readers. ScopedTheme makes a TestTheme current for its lifetime, Host owns a top-level window
 * that children are added to, and the readers let the window paint before they look. The test
 * fixtures hold the theme as a member ahead of any Host, so windows come and go while it is
 * current.
 */
#include "tests/ui/skin/skin_fixture.h"

#include <memory>

namespace skin_test {

TestTheme::TestTheme() {
  SetClientBackColor(kClientBack);
  buttonRadius_ = 0;
  windowBorderRadius_ = 0;
  for (int state = 0; state < kButtonStates; ++state) {
    theme::ButtonColors& b = button_[state];
    // Equal top and bottom colours give a flat face instead of a gradient, so the exact row a test
    // reads does not matter.
    b.BackTop = b.BackBottom = kButtonFace[state];
    b.Border = kButtonBorder;
    b.Text = kButtonText[state];
  }
  for (int index = 0; index < kFourStates; ++index) {
    theme::EditColors& e = edit_[index];
    e.SetBack(kEditBack[index]);
    e.Text = kEditText[index];
    e.Border = kEditBorder;
    e.ShadowTop = e.ShadowBottom = kEditShadow;
    icon_[index].Gleam = kIconGleam[index];
    // Red tells the part and blue the state: RGB(0xB0, 0, 2) is the Main colour of icon group 2.
    icon_[index].Main = RGB(0xB0, 0, index);
    icon_[index].Shadow = RGB(0xC0, 0, index);
    windowButton_[index].Back = kCaptionButtonBack[index];
    windowButton_[index].Gleam = RGB(0xD0, 0, index);
    windowButton_[index].Main = RGB(0xD1, 0, index);
    windowButton_[index].Shadow = RGB(0xD2, 0, index);
  }
  groupBoxColor_ = kGroupBox;
  groupBoxHighlightColor_ = kGroupBoxLight;
  for (int index = 0; index < kWindowStates; ++index) {
    window_[index].Back = kClientBack;
    window_[index].Caption = kCaption[index];
    window_[index].Border = kFrameBorder[index];
    window_[index].Text = RGB(0xEE, 0xEE, index);
  }
}

ScopedTheme::ScopedTheme(bool windowStyle) {
  auto owned = std::make_unique<TestTheme>();
  // Taken before the move, which leaves owned empty. The pointer does not own the theme and is
  // good only until the destructor replaces it.
  theme_ = owned.get();
  theme::SetColorTheme(std::move(owned), windowStyle);
}

ScopedTheme::~ScopedTheme() { theme::SetColorTheme(nullptr, true); }

Host::Host(DWORD style, int width, int height) {
  // Shown without activation: taking the activation away again when the
  // window goes makes each test wait for the display.
  hwnd_ = ::CreateWindowExW(0, L"#32770", L"Skin host", style & ~WS_VISIBLE, 40, 40, width, height,
                            nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (hwnd_ && (style & WS_VISIBLE)) ::ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

Host::~Host() {
  // A test may have destroyed the window already.
  if (!hwnd_ || !::IsWindow(hwnd_)) return;
  ::SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  ::DestroyWindow(hwnd_);
}

HWND Host::Add(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int width,
               int height, DWORD exStyle, HWND parent) {
  // Shared by all hosts, so no two children get the same id. A child window takes its id through
  // the menu parameter.
  static int nextId = 1000;
  return ::CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                           height, parent ? parent : hwnd_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                           ::GetModuleHandleW(nullptr), nullptr);
}

namespace {

// Takes over the DC and releases it, so callers can pass a fresh one straight in.
COLORREF ReadPixel(HWND window, HDC dc, int x, int y) {
  COLORREF color = ::GetPixel(dc, x, y);
  ::ReleaseDC(window, dc);
  return color;
}

}  // namespace

// UpdateWindow paints only what is already invalid. A skin that changes state without invalidating
// leaves the old pixel, and the test sees it.
COLORREF ClientPixel(HWND window, int x, int y) {
  ::UpdateWindow(window);
  return ReadPixel(window, ::GetDC(window), x, y);
}

// Invalidates the whole window with its frame first, so this reads the current state even if the
// skin asked for no repaint.
COLORREF WindowPixel(HWND window, int x, int y) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  return ReadPixel(window, ::GetWindowDC(window), x, y);
}

}  // namespace skin_test
