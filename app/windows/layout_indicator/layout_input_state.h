// What the keyboard-layout indicator looks at on each poll: how long ago the
// user last gave input, and the focus, caret and keyboard layout of the
// program in front.
#pragma once

#include <windows.h>

#include <functional>

namespace windows {

struct LayoutInputState {
  // Milliseconds since the last keyboard or mouse input of the session.
  DWORD inputAge = 0;
  HWND focus = nullptr;
  HKL layout = nullptr;
  bool caretBlinking = false;
  HWND caretWindow = nullptr;
  // In the caret window's client coordinates.
  RECT caretRect{};
  POINT cursor{};
};

// Reads the state from the system; false when the last input time cannot be
// read.
bool ReadLayoutInputState(LayoutInputState& state);

using LayoutInputReader = std::function<bool(LayoutInputState&)>;

}  // namespace windows
