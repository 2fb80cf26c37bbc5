/*
 * Passes each key request straight on to the key simulation functions and returns their result.
 */
#include "app/windows/keyboard/keyboard_input.h"

#include "app/capture/simulated_keys.h"

namespace windows {

bool KeyboardInput::KeyDown(unsigned virtualKey) { return SendKeyDown(virtualKey, false); }

bool KeyboardInput::KeyUp(unsigned virtualKey) { return SendKeyUp(virtualKey, false); }

bool KeyboardInput::KeyPress(unsigned key, bool isCharacter) {
  return SendKeyPress(key, isCharacter);
}

KeyboardInput& GetSystemKeyboardInput() {
  // Created on first use, then shared by all callers.
  static KeyboardInput input;
  return input;
}

}  // namespace windows
