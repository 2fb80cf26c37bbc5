// The keys of the virtual keyboard's picture and the national layouts whose
// characters its character keys show and type.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/languages/language_table.h"

namespace windows {

constexpr int kKeyboardKeyCount = 76;
constexpr int kKeyboardLayoutCount = 29;
// Characters per layout string: one for each character index.
constexpr int kKeyboardCharacterCount = 48;

// Key state flags.
constexpr uint16_t kKeyLatched = 1;
constexpr uint16_t kKeyPressed = 4;

// The picture's extent in design units.
constexpr RECT kKeyboardDesignExtent = {6, 6, 456, 131};

// Shift states that pick a layout string.
enum KeyboardShiftState : int { kShiftNormal = 0, kShiftShift = 1, kShiftCaps = 2 };

struct KeyboardKey {
  // 0 for a character key.
  uint16_t virtualKey;
  // Design units; right and bottom exclusive.
  RECT rect;
  // Into the layout strings; character keys only.
  uint16_t characterIndex;
  // Keys with a virtual key only.
  const wchar_t* label;
  uint16_t state;
};

struct KeyboardLayout {
  LanguageId language;
  const wchar_t* normal;
  const wchar_t* shift;
  // Null for layouts without a caps string.
  const wchar_t* caps;
};

// The state flags live in the rows, so a latch outlives the window that set it.
extern KeyboardKey KeyboardKeyTable[kKeyboardKeyCount];
extern const KeyboardLayout KeyboardLayoutTable[kKeyboardLayoutCount];

// Null when the language has no layout.
const KeyboardLayout* FindKeyboardLayout(LanguageId language);
// The first key with the virtual key; null when there is none.
KeyboardKey* FindKey(unsigned virtualKey);
// The string for the shift state: Shift falls back to caps, Caps to shift,
// both then to the normal string.
const wchar_t* GetLayoutString(const KeyboardLayout& layout, int shiftState);

}  // namespace windows
