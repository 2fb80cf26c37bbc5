// Where the virtual keyboard's clicks go: simulated keys in the system's
// input stream, which reach whatever program has the keyboard focus.
#pragma once

namespace windows {

class KeyboardInput {
 public:
  virtual ~KeyboardInput() = default;
  virtual bool KeyDown(unsigned virtualKey);
  virtual bool KeyUp(unsigned virtualKey);
  // A virtual key, or with `isCharacter` a UTF-16 code unit typed as a
  // Unicode character whatever the system's layout.
  virtual bool KeyPress(unsigned key, bool isCharacter);
};

// The one that sends through SendInput.
KeyboardInput& GetSystemKeyboardInput();

}  // namespace windows
