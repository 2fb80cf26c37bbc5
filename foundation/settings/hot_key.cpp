/*
 * Builds the display text of a hot key, such as "Ctrl + Shift + Q". ToString takes the stored
 * value apart and asks GetVirtualKeyName for the layout's name of each part except Win, whose text
 * is fixed.
 */
#include "foundation/settings/hot_key.h"

#include <windows.h>

namespace {

bool IsExtendedKey(unsigned virtualKey) {
  // Page Up to the arrows, Print Screen to Delete, the pad's divide and Num Lock.
  return (virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN) ||
         (virtualKey >= VK_SNAPSHOT && virtualKey <= VK_DELETE) || virtualKey == VK_DIVIDE ||
         virtualKey == VK_NUMLOCK;
}

}  // namespace

std::wstring GetVirtualKeyName(unsigned virtualKey) {
  unsigned scanCode;
  if (virtualKey == VK_PAUSE) {
    // Scan code 69 without the extended bit names Pause; with the bit it names Num Lock.
    scanCode = 69;
  } else {
    scanCode = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // Bit 8 becomes bit 24 after the shift below, where GetKeyNameTextW expects the extended flag.
    // Without it Delete would get the name of the number pad's key.
    if (IsExtendedKey(virtualKey)) scanCode |= 0x100;
  }
  wchar_t name[MAX_PATH] = {};
  int length = ::GetKeyNameTextW(static_cast<LONG>(scanCode << 16), name, MAX_PATH);
  return length > 0 ? std::wstring(name, length) : std::wstring();
}

std::wstring HotKey::ToString() const {
  if (IsEmpty()) return {};
  std::wstring text = IsDouble() ? L"Double " : L"";
  bool first = true;
  auto add = [&](const std::wstring& part) {
    if (!first) text += L" + ";
    text += part;
    first = false;
  };
  const uint16_t modifiers = GetModifiers();
  if (modifiers & kCtrl) add(GetVirtualKeyName(VK_CONTROL));
  if (modifiers & kShift) add(GetVirtualKeyName(VK_SHIFT));
  if (modifiers & kAlt) add(GetVirtualKeyName(VK_MENU));
  if (modifiers & kWin) add(L"Win");
  if (GetKey() != 0) add(GetVirtualKeyName(GetKey()));
  return text;
}
