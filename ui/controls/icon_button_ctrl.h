// The flat icon buttons of the popup window: a system button that paints
// only its icon on a back colour, darker under the pointer and while pressed.
// Clicks reach the parent as the button's ordinary BN_CLICKED.
#pragma once

#include <windows.h>

#include "platform/gui/window.h"
#include "ui/theme/system_colors.h"

namespace controls {

constexpr wchar_t kIconButtonClass[] = L"Verbalynx_IconButtonCtrl";

class IconButtonCtrl : public wingui::Window {
 public:
  bool Create(HWND parent, const RECT& rect, UINT id,
              DWORD style = WS_CHILD | WS_VISIBLE | BS_ICON);

  // The host keeps the icon alive.
  void SetIcon(HICON icon);
  // kNoColor paints in the system button face colour.
  void SetBackColor(COLORREF color);
  COLORREF backColor() const { return backColor_; }
  bool hover() const { return hover_; }
  bool pressed() const { return pressed_; }

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  // Paints the control into the context; the window paints through it.
  void Paint(HDC dc, const RECT& client);

 private:
  COLORREF backColor_ = theme::kNoColor;
  bool hover_ = false;
  bool pressed_ = false;
};

}  // namespace controls
