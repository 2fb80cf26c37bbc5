// The frameless, layered, topmost tool window that the translation popup and
// the icon bar are built on. It shows itself near the pointer or at a point
// without taking the focus from the program in front, turns opaque while the
// pointer rests on it and, with auto-hide on, closes itself once the pointer
// has left it and the worker is idle.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/gui/window.h"
#include "ui/window/window_hover.h"

namespace windows {

constexpr wchar_t kPopupWindowClass[] = L"Verbalynx_PopupWindow";
constexpr UINT_PTR kAutoHideTimer = 1000;
constexpr int kDefaultAutoHideDelay = 5;

class WindowPopupBase : public wingui::Window, public ui::WindowHover<WindowPopupBase> {
 public:
  WindowPopupBase();
  ~WindowPopupBase() override;

  // Creates the hidden window without parent or owner; tasks and idle
  // queries go to the request window. True when the window exists afterwards.
  bool Create(HWND requestWindow, DWORD extraExStyle = 0);
  // Shows the window at the point (else where it stands now), kept inside the
  // work area, topmost, without activation. Unless keepWithoutAutoHide is
  // set, auto-hide is switched on.
  void ShowAt(std::optional<POINT> point, bool keepWithoutAutoHide);
  void SetAutoHide(bool on);
  // Visible and not hiding by itself.
  bool IsPinned() const;
  // Destroys the window; the object stays for the next one.
  void Close();

  bool autoHide() const { return autoHide_; }
  int autoHideDelay() const { return autoHideDelay_; }
  void setAutoHideDelay(int seconds) { autoHideDelay_ = seconds; }
  HWND requestWindow() const { return requestWindow_; }

  // How far the pointer stays from a popup shown near it, and how far around
  // the popup it may wander without the popup closing.
  static int CursorOffset();

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

  virtual void OnHoverStart() {}
  virtual void OnHoverEnd() {}
  void OnAutoHideTimer();

 private:
  void SetAlpha(BYTE alpha);
  void StartAutoHideTimer();

  HWND requestWindow_ = nullptr;
  bool autoHide_ = false;
  int autoHideDelay_ = kDefaultAutoHideDelay;
};

// The cursor position moved by the cursor offset on both axes, one pixel
// less when the popup goes above, one more when not. False when the cursor
// position cannot be read.
bool GetPopupPointNearCursor(POINT& point, bool above);
// An open menu lies under the cursor.
bool IsMenuUnderCursor();

}  // namespace windows
