/*
 * Packs a key and its modifiers into one 16-bit value, the key in the low byte and the modifiers
 * in the four bits above it. Register hands the stored values to the system as ids and keeps those
 * it accepted, so that UnregisterAll can release them. PressedHotKeyCode builds the same kind of
 * value from a hot key message, and MatchHotKey compares it with a stored one, pairing double
 * presses through the caller's DoublePressState.
 */
#include "app/hotkeys/hot_keys.h"

#include "foundation/settings/options.h"

namespace windows {
namespace {

constexpr uint16_t kKeyAndModifiers = 0x0FFF;
constexpr uint16_t kDoubleBit = HotKey::kDoubleBit;

}  // namespace

bool MatchHotKey(uint16_t pressed, uint16_t stored, DoublePressState& state, DWORD now,
                 DWORD doubleClickTime) {
  if (!(stored & kDoubleBit)) return pressed == stored;
  if ((pressed & kKeyAndModifiers) != (stored & kKeyAndModifiers)) return false;
  // With a double-click time of 500, presses at 1000 and 1300 match on the second one, and a third
  // at 1400 starts a new pair. The unsigned difference stays right when the tick count wraps.
  if (state.lastPress != 0 && now - state.lastPress < doubleClickTime) {
    state.lastPress = 0;
    return true;
  }
  // A tick count of 0 would read as "none pending".
  state.lastPress = now ? now : 1;
  return false;
}

bool MatchHotKey(uint16_t pressed, uint16_t stored, DoublePressState& state) {
  return MatchHotKey(pressed, stored, state, ::GetTickCount(), ::GetDoubleClickTime());
}

uint16_t PressedHotKeyCode(LPARAM lparam) {
  UINT modifiers = LOWORD(lparam);
  UINT key = HIWORD(lparam);
  switch (key) {
    case VK_CONTROL:
      modifiers = HotKey::kCtrl;
      key = 0;
      break;
    case VK_SHIFT:
      modifiers = HotKey::kShift;
      key = 0;
      break;
    case VK_MENU:
      modifiers = HotKey::kAlt;
      key = 0;
      break;
    case VK_LWIN:
    case VK_RWIN:
      modifiers = HotKey::kWin;
      key = 0;
      break;
    default:
      break;
  }
  return static_cast<uint16_t>(((modifiers << 8) | key) & 0x7FFF);
}

void GlobalHotKeys::Register(HWND window, const Options& options, bool enabled) {
  // Must come before window_ changes, because the old ids were registered for the old window.
  UnregisterAll();
  if (!enabled || !options.enable_hot_keys) return;
  window_ = window;
  for (const HotKey& hotKey : options.hot_keys) {
    const uint16_t value = hotKey.GetValue();
    if ((value & kKeyAndModifiers) == 0) continue;
    // The double flag is ours alone: the system sees a single press.
    if (::RegisterHotKey(window, value, (value >> 8) & 0xF, value & 0xFF)) ids_.push_back(value);
  }
}

void GlobalHotKeys::UnregisterAll() {
  for (uint16_t id : ids_) ::UnregisterHotKey(window_, id);
  ids_.clear();
}

bool RegisterRawMouseInput(DWORD flags, HWND window) {
  RAWINPUTDEVICE device{};
  device.usUsagePage = 1;
  device.usUsage = 2;
  device.dwFlags = flags;
  device.hwndTarget = window;
  return ::RegisterRawInputDevices(&device, 1, sizeof(device)) != FALSE;
}

}  // namespace windows
