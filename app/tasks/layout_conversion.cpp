/*
 * Retypes text as if the same keys had been pressed in another keyboard layout. ChooseSourceLayout
 * guesses the layout the text was typed in, NextLayout picks the one to convert to, and
 * ConvertLayoutText maps the characters one at a time through MapLayoutCharacter.
 * ActivateLayoutInForeground is a separate step that asks the window in front to switch its
 * layout.
 */
#include "app/tasks/layout_conversion.h"

#include <algorithm>

namespace windows::tasks {

namespace {

const HKL kHebrewLayout = reinterpret_cast<HKL>(static_cast<uintptr_t>(0x040D040D));
const HKL kUsEnglishLayout = reinterpret_cast<HKL>(static_cast<uintptr_t>(0x04090409));

struct CharacterPair {
  wchar_t from;
  wchar_t to;
};

// The system's own tables disagree with the keys printed on Hebrew keyboards
// for these four.
constexpr CharacterPair kHebrewToEnglish[] = {
    {L'\'', L'w'}, {L',', L'\''}, {L'.', L'/'}, {L'/', L'q'}};
// The same four pairs reversed, so converting there and back restores these characters; a change
// to one table needs the matching change in the other.
constexpr CharacterPair kEnglishToHebrew[] = {
    {L'\'', L','}, {L'/', L'.'}, {L'q', L'/'}, {L'w', L'\''}};

template <size_t N>
bool FindPair(const CharacterPair (&pairs)[N], wchar_t character, wchar_t& mapped) {
  for (const CharacterPair& pair : pairs) {
    if (pair.from == character) {
      mapped = pair.to;
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsTypeableInLayout(wchar_t character, HKL layout) {
  return ::VkKeyScanExW(character, layout) != -1;
}

// Counts how many of the first characters each layout can type. The first of equal counts wins: 4,
// 6 and 6 choose the second layout. An empty text yields the first layout, an empty list null.
HKL ChooseSourceLayout(const std::wstring& text, const std::vector<HKL>& layouts,
                       const TypeableCheck& typeable) {
  const size_t sample = std::min(text.size(), kLayoutSampleLength);
  HKL best = nullptr;
  size_t bestCount = 0;
  for (HKL layout : layouts) {
    size_t count = 0;
    for (size_t i = 0; i < sample; ++i) count += typeable(text[i], layout) ? 1 : 0;
    if (!best || count > bestCount) {
      best = layout;
      bestCount = count;
    }
  }
  return best;
}

HKL NextLayout(HKL source, const std::vector<HKL>& layouts) {
  if (layouts.empty()) return nullptr;
  auto at = std::find(layouts.begin(), layouts.end(), source);
  // The search wraps around: after the last layout comes the first, which also answers for a
  // source not in the list. A single layout is its own successor, and ConvertLayoutText then
  // refuses the equal pair.
  if (at == layouts.end() || ++at == layouts.end()) return layouts.front();
  return *at;
}

bool MapLayoutCharacter(wchar_t character, HKL source, HKL target, wchar_t& mapped) {
  if (source == kHebrewLayout && target == kUsEnglishLayout &&
      FindPair(kHebrewToEnglish, character, mapped))
    return true;
  if (source == kUsEnglishLayout && target == kHebrewLayout &&
      FindPair(kEnglishToHebrew, character, mapped))
    return true;

  // Finds the key that types the character in the source layout. The low byte is the virtual key
  // and the high byte the shift state: "A" in the US layout gives 0x0141, key 0x41 with Shift.
  const SHORT key = ::VkKeyScanExW(character, source);
  if (key == -1) return false;
  const UINT virtualKey = LOBYTE(key);
  const BYTE shiftState = HIBYTE(key);
  // ToUnicodeEx reads a whole keyboard state, so the modifiers are entered here as held down (high
  // bit set) and the user's real keys play no part.
  BYTE keys[256] = {};
  if (shiftState & 1) keys[VK_SHIFT] = 0x80;
  if (shiftState & 2) keys[VK_CONTROL] = 0x80;
  if (shiftState & 4) keys[VK_MENU] = 0x80;
  const UINT scanCode = ::MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, target);
  wchar_t buffer[4] = {};
  const int written = ::ToUnicodeEx(virtualKey, scanCode, keys, buffer, 4, 0, target);
  if (written < 0) {
    // A dead key stays pending in this thread's keyboard state and would
    // spoil the next character: the same key again takes it out.
    ::ToUnicodeEx(virtualKey, scanCode, keys, buffer, 4, 0, target);
    return false;
  }
  // Zero means the key types nothing in the target layout, and more than one character would not
  // fit the one-for-one mapping.
  if (written != 1) return false;
  mapped = buffer[0];
  return true;
}

bool ConvertLayoutText(const std::wstring& text, HKL source, HKL target, std::wstring& converted) {
  // Cleared before text is read, so the two must not be the same string. With equal layouts the
  // caller gets false and an empty result.
  converted.clear();
  if (source == target) return false;
  converted.reserve(text.size());
  for (wchar_t character : text) {
    wchar_t mapped = 0;
    // A character without a counterpart is kept as it is, so the result has the same length as the
    // text.
    converted.push_back(MapLayoutCharacter(character, source, target, mapped) ? mapped : character);
  }
  return true;
}

void ActivateLayoutInForeground(HKL layout) {
  HWND foreground = ::GetForegroundWindow();
  if (!foreground) return;
  // GetGUIThreadInfo fails unless the structure's size is filled in first. Without a known focus
  // window the request goes to the foreground window itself.
  GUITHREADINFO info = {sizeof(info)};
  HWND focus = nullptr;
  if (::GetGUIThreadInfo(::GetWindowThreadProcessId(foreground, nullptr), &info))
    focus = info.hwndFocus;
  ::PostMessageW(focus ? focus : foreground, WM_INPUTLANGCHANGEREQUEST, 0,
                 reinterpret_cast<LPARAM>(layout));
}

}  // namespace windows::tasks
