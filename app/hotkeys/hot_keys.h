// The global hot keys: registering the settings' keys with the system and
// matching a pressed key against a stored one, double presses included.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

class Options;

namespace windows {

// The time of the last press of a double-press hot key, shared by all of
// them; 0 while none waits for its second press.
struct DoublePressState {
  DWORD lastPress = 0;
};

// The pressed code against a stored value. A double press matches on its
// second press within the double-click time; the first only stores the time.
bool MatchHotKey(uint16_t pressed, uint16_t stored, DoublePressState& state, DWORD now,
                 DWORD doubleClickTime);
// The same with the system's clock and double-click time.
bool MatchHotKey(uint16_t pressed, uint16_t stored, DoublePressState& state);

// The code of a WM_HOTKEY: a lone modifier key counts as that modifier alone.
uint16_t PressedHotKeyCode(LPARAM lparam);

// The ids registered for one window; each id is the stored value itself.
class GlobalHotKeys {
 public:
  GlobalHotKeys() = default;
  GlobalHotKeys(const GlobalHotKeys&) = delete;
  GlobalHotKeys& operator=(const GlobalHotKeys&) = delete;

  // Drops every registered key, then, when enabled and the settings switch
  // them on, registers each slot's key. A key that another program holds, or
  // that two slots share, is left out without a word.
  void Register(HWND window, const Options& options, bool enabled);
  void UnregisterAll();

  const std::vector<uint16_t>& ids() const { return ids_; }

 private:
  HWND window_ = nullptr;
  std::vector<uint16_t> ids_;
};

// Raw mouse input for the window (RIDEV_INPUTSINK: also while other programs
// are in front), or its removal (RIDEV_REMOVE with no window).
bool RegisterRawMouseInput(DWORD flags, HWND window);

}  // namespace windows
