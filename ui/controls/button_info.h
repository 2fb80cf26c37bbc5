// One button of the button bars and of the edit with buttons. Hosts get a
// pointer to it with the click messages and tell buttons apart by the id.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace controls {

enum ButtonState : DWORD {
  kButtonSelected = 1,
  kButtonDisabled = 2,
  kButtonPressed = 4,
};

// The side and width of a button of the edit with buttons, packed in placement.
enum ButtonSide : int { kButtonLeft = 0, kButtonRight = 1 };

struct ButtonInfo {
  int id = -1;
  std::wstring text;
  std::wstring tooltip;
  DWORD state = 0;
  // Not owned: the host keeps it alive and destroys it.
  HICON icon = nullptr;
  // The side in the low word, the width in pixels in the high word.
  DWORD placement = 0;
  // Set when a simple button bar lays its buttons out.
  int layoutWidth = 0;
  // Holding the button down for a while tells the host to open its menu.
  bool hasMenu = false;

  // True when every one of the bits is set.
  bool HasState(DWORD bits) const { return (state & bits) == bits; }
  // Each returns whether the state word changed.
  bool SetState(DWORD bits) { return ModifyState(0, bits); }
  bool ClearState(DWORD bits) { return ModifyState(bits, 0); }
  bool ModifyState(DWORD clear, DWORD set) {
    DWORD next = (state & ~clear) | set;
    if (next == state) return false;
    state = next;
    return true;
  }

  int side() const { return LOWORD(placement); }
  int width() const { return HIWORD(placement); }
};

// The bars own their buttons; the pointers stay valid while the list grows.
using ButtonList = std::vector<std::unique_ptr<ButtonInfo>>;

// Appends a button and returns it.
ButtonInfo* AddButtonTo(ButtonList& buttons, int id, const std::wstring& text,
                        const std::wstring& tooltip, HICON icon);

// The button with the id, or null (also for -1, the id of no button); index
// gets its position or -1.
ButtonInfo* FindButtonIn(const ButtonList& buttons, int id, int* index);

}  // namespace controls
