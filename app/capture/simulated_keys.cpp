/*
 * Builds keyboard events and inserts them with SendInput. MakeKeyInput fills in every event; the
 * senders differ in how they group them. A chord goes out as four separate insertions with a pause
 * while the key is down, and a key press as one insertion of two events.
 */
#include "app/capture/simulated_keys.h"

namespace {

constexpr unsigned kExtendedKeyMark = 0xE0;
constexpr DWORD kChordHoldMs = 32;

bool SendOne(const INPUT& input) {
  INPUT copy = input;
  return ::SendInput(1, &copy, sizeof(INPUT)) == 1;
}

}  // namespace

INPUT MakeKeyInput(unsigned key, bool isCharacter, bool release) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  KEYBDINPUT& k = input.ki;
  if (isCharacter) {
    k.wVk = 0;
    // One UTF-16 unit fits here, so a character beyond U+FFFF needs two calls, one for each
    // surrogate.
    k.wScan = static_cast<WORD>(key);
    k.dwFlags = KEYEVENTF_UNICODE;
  } else {
    const UINT virtualKey = key & 0xFF;
    k.wVk = static_cast<WORD>(virtualKey);
    k.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    // For example, 0xE02D gives virtual key 0x2D (Insert) with the extended flag, while plain 0x2D
    // gives the same key without it.
    if (((key >> 8) & 0xFF) == kExtendedKeyMark) k.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  }
  if (release) k.dwFlags |= KEYEVENTF_KEYUP;
  k.time = 0;
  k.dwExtraInfo = 0;
  return input;
}

bool SendKeyChord(unsigned virtualKey) {
  // If this fails, nothing is down yet and nothing needs releasing.
  if (!SendOne(MakeKeyInput(VK_CONTROL, false, false))) return false;
  bool sent = SendOne(MakeKeyInput(virtualKey, false, false));
  if (sent) {
    ::Sleep(kChordHoldMs);
    sent = SendOne(MakeKeyInput(virtualKey, false, true));
  }
  // Ctrl must not stay down for the user when the key could not be sent.
  const bool released = SendOne(MakeKeyInput(VK_CONTROL, false, true));
  return sent && released;
}

bool SendKeyPress(unsigned key, bool isCharacter) {
  // Events inserted by one SendInput call are not mixed with other input, so nothing comes between
  // press and release.
  INPUT inputs[2] = {MakeKeyInput(key, isCharacter, false), MakeKeyInput(key, isCharacter, true)};
  return ::SendInput(2, inputs, sizeof(INPUT)) == 2;
}

bool SendKeyDown(unsigned key, bool isCharacter) { return SendKeyEvent(key, isCharacter, false); }

bool SendKeyUp(unsigned key, bool isCharacter) { return SendKeyEvent(key, isCharacter, true); }

bool SendKeyEvent(unsigned key, bool isCharacter, bool release) {
  return SendOne(MakeKeyInput(key, isCharacter, release));
}
