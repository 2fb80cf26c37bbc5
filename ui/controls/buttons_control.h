// A strip of equal-width owner-drawn buttons in theme colours: the service
// bars (the selected buttons are the active services) and, as push buttons,
// the history navigation bar. Clicks are reported to the parent.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "ui/controls/button_info.h"
#include "ui/controls/tool_tip.h"
#include "ui/theme/system_colors.h"

namespace controls {

constexpr wchar_t kButtonsControlClass[] = L"Verbalynx_ButtonsControl";
constexpr UINT_PTR kButtonHeldTimer = 100;
constexpr UINT kButtonHeldDelay = 500;

enum ButtonsMode : int {
  kPushButtons = 0,
  kSingleSelection = 1,
  kMultipleSelection = 2,
};

enum MouseButton : int { kMouseLeft = 0, kMouseMiddle = 1, kMouseRight = 2 };

// What WM_BUTTON_CLICKED carries from a push-button strip; it lives for the call.
struct ButtonClick {
  HWND control = nullptr;
  ButtonInfo* button = nullptr;
  int mouseButton = kMouseLeft;
};

class ButtonsControl : public wingui::Window {
 public:
  bool Create(HWND parent, const RECT& rect, UINT id = 0);

  // Appended at the end; the host repaints.
  ButtonInfo* AddButton(int id, const std::wstring& text, const std::wstring& tooltip, HICON icon);
  void RemoveAllButtons();
  // Null and -1 when there is none; id -1 is never found.
  ButtonInfo* FindButton(int id, int* index = nullptr) const;
  ButtonInfo* GetButtonAt(int index) const;
  int GetButtonCount() const { return static_cast<int>(buttons_.size()); }
  bool GetButtonRect(int id, RECT& rect) const;
  int GetCheckedButtons(std::vector<ButtonInfo*>& checked) const;
  bool HasMultipleChecked() const;
  // No repaint.
  void ClearAllButtonsState(DWORD bits);
  void ClearSelection() { ClearAllButtonsState(kButtonSelected); }
  // True when the selection changed.
  bool SelectButton(ButtonInfo* button, bool toggle);
  void CheckButton(int id) { CheckButton(FindButton(id)); }
  void CheckButton(ButtonInfo* button) { SelectButton(button, mode_ == kMultipleSelection); }
  // The neighbour of the first selected button, wrapping at both ends; the
  // first button when none is selected.
  ButtonInfo* GetAdjacentButton(bool next) const;
  // The button under a client point, or null.
  ButtonInfo* HitTest(POINT point, int* index = nullptr) const;

  void SetMode(int mode) { mode_ = mode; }
  void SetPushMode() { mode_ = kPushButtons; }
  int mode() const { return mode_; }
  int pressedId() const { return pressedId_; }
  int hoverId() const { return hoverId_; }
  HWND toolTipWindow() const { return toolTip_.hwnd(); }

  // kNoColor takes the theme's.
  void SetBackColor(COLORREF color) { backColor_ = color; }
  void SetTextColor(COLORREF color) { textColor_ = color; }
  void SetBorderColor(COLORREF color) { borderColor_ = color; }

  // Paints the whole strip into the context; the window paints through it.
  void Paint(HDC dc, const RECT& client);

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  int ColumnWidth(const RECT& client) const;
  int DrawState(const ButtonInfo& button) const;
  void DrawButton(HDC dc, const RECT& client, int index, int state);
  void UpdateToolTips();
  void Press(POINT point);
  void Release(POINT point, int mouseButton);
  void Repaint() const;

  ButtonList buttons_;
  int mode_ = kMultipleSelection;
  int pressedId_ = -1;
  int hoverId_ = -1;
  ToolTip toolTip_;
  COLORREF backColor_ = theme::kNoColor;
  COLORREF textColor_ = theme::kNoColor;
  COLORREF borderColor_ = theme::kNoColor;
};

}  // namespace controls
