// A row of buttons sized to their icon and caption, painted in fixed colours
// over a background that the parent draws: the command bar of the screen
// capture window.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "ui/controls/button_info.h"
#include "ui/controls/tool_tip.h"

namespace controls {

constexpr wchar_t kButtonsSimpleControlClass[] = L"Verbalynx_ButtonsSimpleControl";

class ButtonsSimpleControl : public wingui::Window {
 public:
  bool Create(HWND parent, const RECT& rect, UINT id = 0);

  // Appended; the host lays the row out afterwards.
  ButtonInfo* AddButton(int id, const std::wstring& text, const std::wstring& tooltip, HICON icon);
  // Measures the buttons, fits the window to them and renews the tooltips.
  void Relayout();
  void SetButtonText(int id, const std::wstring& text);
  void SetButtonFlags(int id, DWORD clear, DWORD set);
  ButtonInfo* FindButton(int id, int* index = nullptr) const;
  bool GetButtonRect(int id, RECT& rect) const;
  ButtonInfo* HitTest(POINT point) const;
  int GetButtonCount() const { return static_cast<int>(buttons_.size()); }
  int pressedId() const { return pressedId_; }
  int hoverId() const { return hoverId_; }
  HWND toolTipWindow() const { return toolTip_.hwnd(); }

  // Paints the whole row into the context; the window paints through it.
  void Paint(HDC dc, const RECT& client);

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void RemoveAllButtons();
  void Repaint() const;

  ButtonList buttons_;
  int pressedId_ = -1;
  int hoverId_ = -1;
  ToolTip toolTip_;
};

}  // namespace controls
