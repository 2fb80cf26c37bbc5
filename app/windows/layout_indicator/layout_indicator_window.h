// The tiny label that shows, just above the caret of whatever program the
// user types in, which keyboard layout is active: its two-letter language
// code or the language's name. It comes up when typing starts in another
// control or the layout changes, and goes after a second or when the mouse
// moves over it. It never takes the focus.
#pragma once

#include <windows.h>

#include <string>

#include "app/windows/layout_indicator/layout_input_state.h"
#include "platform/gui/window.h"

namespace windows {

constexpr wchar_t kLayoutIndicatorClass[] = L"Verbalynx_LayoutIndicatorWindow";

enum LayoutIndicatorMode : int {
  kLayoutIndicatorOff = 0,
  kLayoutIndicatorCode = 1,
  kLayoutIndicatorName = 2,
};

constexpr UINT_PTR kLayoutPollTimer = 1;
constexpr UINT kLayoutPollInterval = 500;
constexpr UINT_PTR kLayoutHideTimer = 2;
constexpr UINT kLayoutHideDelay = 1000;
// Older input counts as none: a layout switched by another program is only
// shown once the user types or clicks again.
constexpr DWORD kLayoutRecentInput = 600;

// The label for a layout: in code mode the ISO 639 name of its language in
// upper case, in any other mode the language's localized name.
std::wstring BuildLayoutLabel(HKL layout, int mode);

class LayoutIndicatorWindow : public wingui::Window {
 public:
  LayoutIndicatorWindow();
  ~LayoutIndicatorWindow() override;

  // Destroys the window, keeps the mode and, unless it is off, creates the
  // window again, hidden.
  void SetMode(int mode);
  int mode() const { return mode_; }
  const std::wstring& label() const { return label_; }

  // Where the poll reads the system's state; tests put their own here.
  void SetInputReader(LayoutInputReader reader) { reader_ = std::move(reader); }

 protected:
  LRESULT OnCreate(CREATESTRUCTW& create) override;
  void OnDestroy() override;
  void OnPaint() override;
  LRESULT OnEraseBackground(HDC) override { return 1; }
  void OnTimer(UINT_PTR id) override;
  void OnMouseMove(UINT keys, POINT client) override;

 private:
  bool CreateIndicator();
  void Poll();
  void ShowLabel(HKL layout, POINT anchor);
  void Hide();

  HWND lastFocus_ = nullptr;
  HKL lastLayout_ = nullptr;
  std::wstring label_;
  int mode_ = kLayoutIndicatorOff;
  LayoutInputReader reader_;
};

}  // namespace windows
