// A single-line edit turned into a search box: small icon buttons sit in its
// non-client area at both ends, and a list of proposals drops down under it
// while the user types. Button clicks, key presses and chosen proposals go to
// the parent as WM_EDIT_BUTTON, WM_EDIT_KEY and WM_EDIT_TEXT_REPLACED.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/control_subclass.h"
#include "ui/controls/button_info.h"

namespace controls {

// What the edit needs of the drop-down list of proposals under it.
class SuggestionsPopup {
 public:
  virtual ~SuggestionsPopup() = default;
  // Asks for proposals for the text, shown with their top left corner at the
  // screen point and that wide; the context goes to the proposals' source.
  virtual void Request(const std::wstring& text, int x, int y, int width, DWORD context) = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  // Hands the selected row to the owner; false when none is selected.
  virtual bool ChooseSelected() = 0;
  // The popup or its list.
  virtual bool IsOwnWindow(HWND window) const = 0;
  virtual void FocusList() = 0;
  virtual LRESULT SendToList(UINT msg, WPARAM wparam, LPARAM lparam) = 0;
};

class ButtonsEditControl : public wingui::ControlSubclass {
 public:
  // The width of a button inserted with width -1.
  static constexpr int kDefaultButtonWidth = 20;

  ButtonsEditControl() = default;
  ~ButtonsEditControl() override;

  // Subclasses the edit and measures its border.
  bool SubclassWindow(HWND edit);
  // Removes the buttons, then the subclass.
  void UnsubclassWindow();

  ButtonInfo* InsertButton(int id, HICON icon, int side, int width = -1);
  void RemoveAllButtons();
  ButtonInfo* FindButton(int id) const;
  void SetButtonIcon(int id, HICON icon);
  void EnableButton(int id, bool enable);
  int GetSideWidth(int side) const;

  // The list of proposals (not owned; null for none) and the context handed
  // to its source with every request.
  void SetSuggestionsPopup(SuggestionsPopup* popup, DWORD context = 0);
  void ShowSuggestions(bool onlyWithText);
  void HideSuggestions();
  bool IsSuggestionsVisible() const;
  // Sends the message to the list while it is shown; false otherwise.
  bool ForwardToSuggestions(UINT msg, WPARAM wparam, LPARAM lparam);

  // The button's rectangle in screen coordinates, or in window coordinates
  // (for painting); false for an unknown button.
  bool GetButtonRect(const ButtonInfo* button, bool screen, RECT& rect) const;
  // The button under the screen point, or null.
  ButtonInfo* HitTestButton(POINT screen) const;
  int borderWidth() const { return borderWidth_; }

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void RecalculateFrame() const;
  void Repaint() const;
  void PaintButtons();
  // The window rectangle less the border, in the chosen coordinates.
  RECT InnerRect(bool screen) const;
  bool OnKeyDownMessage(WPARAM key, LPARAM flags, LRESULT& result);
  bool OnKeyUpMessage(WPARAM key, LPARAM flags, LRESULT& result);

  std::vector<std::unique_ptr<ButtonInfo>> buttons_;
  SuggestionsPopup* suggestions_ = nullptr;
  DWORD context_ = 0;
  int borderWidth_ = -1;
  bool typed_ = false;
  WPARAM lastKeyDown_ = 0;
};

}  // namespace controls
