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
#include "services/providers/suggestions_provider.h"
#include "ui/controls/button_info.h"
#include "ui/controls/suggestions_list_ctrl.h"

namespace controls {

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

  // Replaces the list of proposals: the old one goes, and with a source (not
  // owned; null for none) the edit makes its own, with icons in its rows. The
  // context goes to the source with every request. The list goes with the
  // edit's window at the latest.
  void SetSuggestionsProvider(ISuggestionsProvider* source, DWORD context = 0);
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
  SuggestionsListCtrl& suggestions() { return suggestions_; }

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
  SuggestionsListCtrl suggestions_;
  DWORD context_ = 0;
  int borderWidth_ = -1;
  bool typed_ = false;
  WPARAM lastKeyDown_ = 0;
};

}  // namespace controls
