/*
 * Appends buttons to a list that owns them and finds them by a linear search.
 */
#include "ui/controls/button_info.h"

namespace controls {

ButtonInfo* AddButtonTo(ButtonList& buttons, int id, const std::wstring& text,
                        const std::wstring& tooltip, HICON icon) {
  auto button = std::make_unique<ButtonInfo>();
  button->id = id;
  button->text = text;
  button->tooltip = tooltip;
  button->icon = icon;
  // Taken before the move, which leaves the local pointer empty.
  ButtonInfo* added = button.get();
  buttons.push_back(std::move(button));
  return added;
}

// If ids repeat, the first in list order wins.
ButtonInfo* FindButtonIn(const ButtonList& buttons, int id, int* index) {
  if (index) *index = -1;
  if (id == -1) return nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->id != id) continue;
    if (index) *index = static_cast<int>(i);
    return buttons[i].get();
  }
  return nullptr;
}

}  // namespace controls
