// The busy bar: a tiny animated strip without a percentage. Kind 0 is a
// 30 x 5 popup that follows just below the mouse pointer while the worker is
// busy; kind 1 is a child strip that a page places inside its own layout.
#pragma once

#include <windows.h>

#include "platform/gui/window.h"
#include "ui/progress/progress_sweep.h"

namespace windows {

constexpr wchar_t kProgressWindowClass[] = L"Verbalynx_ProgressWindow";
enum ProgressKind : int { kProgressPopup = 0, kProgressChild = 1 };

constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressInterval = 30;
constexpr int kProgressPopupWidth = 30;
constexpr int kProgressPopupHeight = 5;
constexpr BYTE kProgressPopupOpacity = 192;

// What both kinds share; use ProgressWindow<kind>.
class ProgressWindowCommon : public wingui::Window {
 public:
  const ui::ProgressSweep& sweep() const { return sweep_; }
  COLORREF color1() const { return color1_; }
  COLORREF color2() const { return color2_; }

  // Where the popup stands for the current pointer: just below the cursor.
  static POINT PopupPositionForCursor(POINT cursor);

 protected:
  explicit ProgressWindowCommon(int kind) : kind_(kind) {}
  static bool RegisterClass();
  bool CreatePopup();
  bool CreateChild(HWND parent, const RECT& rect, UINT id);

  LRESULT OnCreate(CREATESTRUCTW& create) override;
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  LRESULT OnEraseBackground(HDC dc) override { return 1; }
  void OnDestroy() override;

  COLORREF color1_ = ui::kProgressColor1;
  COLORREF color2_ = ui::kProgressColor2;

 private:
  void FollowCursor(HWND insertAfter, UINT flags);

  int kind_;
  ui::ProgressSweep sweep_;
};

template <int Kind>
class ProgressWindow : public ProgressWindowCommon {
  static_assert(Kind == kProgressPopup || Kind == kProgressChild);

 public:
  ProgressWindow() : ProgressWindowCommon(Kind) {}

  // Creates the popup; true also when it exists already.
  bool Create() requires(Kind == kProgressPopup) { return CreatePopup(); }

  bool Create(HWND parent, const RECT& rect, UINT id = 0) requires(Kind == kProgressChild) {
    return CreateChild(parent, rect, id);
  }

  // Owners take these from the colour theme.
  void SetColors(COLORREF color1, COLORREF color2) requires(Kind == kProgressChild) {
    color1_ = color1;
    color2_ = color2;
    if (IsWindow()) ::InvalidateRect(hwnd(), nullptr, FALSE);
  }
};

}  // namespace windows
