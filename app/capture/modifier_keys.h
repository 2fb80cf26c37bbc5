// Simulated chords must not start while the user still holds Alt or Shift,
// which would turn them into other commands.
#pragma once

#include <windows.h>

// Whether the key is held down now.
using KeyDownProbe = bool (*)(int virtualKey);

constexpr DWORD kModifierWaitLimitMs = 5000;

// Waits until neither Alt nor Shift is down. False when one is still down
// after the limit, so a stuck key cannot block the caller for ever.
bool WaitForModifierKeysReleased();

// Lets tests stand in for the physical keys (null: the physical keys) and
// shorten the wait.
void SetModifierKeyWait(KeyDownProbe probe, DWORD limitMs);
