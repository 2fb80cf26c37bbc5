#include "app/capture/modifier_keys.h"

namespace {

constexpr DWORD kPollMs = 5;

// The capture runs on a thread that reads no keyboard input, whose own key
// state never changes, so the physical state is asked for.
bool IsPhysicalKeyDown(int virtualKey) { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

KeyDownProbe g_probe = IsPhysicalKeyDown;
DWORD g_limitMs = kModifierWaitLimitMs;

bool AnyModifierDown() { return g_probe(VK_MENU) || g_probe(VK_SHIFT); }

}  // namespace

bool WaitForModifierKeysReleased() {
  const DWORD start = ::GetTickCount();
  while (AnyModifierDown()) {
    if (::GetTickCount() - start >= g_limitMs) return false;
    ::Sleep(kPollMs);
  }
  return true;
}

void SetModifierKeyWait(KeyDownProbe probe, DWORD limitMs) {
  g_probe = probe ? probe : IsPhysicalKeyDown;
  g_limitMs = limitMs;
}
