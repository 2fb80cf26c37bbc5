// Text typed with the wrong keyboard layout, retyped as if the same keys had
// been pressed in another layout.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace windows::tasks {

// Only the beginning of a long text decides its layout.
constexpr size_t kLayoutSampleLength = 512;

// Whether the layout has a key for the character.
using TypeableCheck = std::function<bool(wchar_t character, HKL layout)>;
bool IsTypeableInLayout(wchar_t character, HKL layout);

// The layout in which most of the text's first characters can be typed; the
// earlier layout wins a tie. Null when there are no layouts.
HKL ChooseSourceLayout(const std::wstring& text, const std::vector<HKL>& layouts,
                       const TypeableCheck& typeable = IsTypeableInLayout);
// The layout after the source in the list, the first after the last.
HKL NextLayout(HKL source, const std::vector<HKL>& layouts);

// The character typed with the same key and shift state in the target
// layout; false when there is none.
bool MapLayoutCharacter(wchar_t character, HKL source, HKL target, wchar_t& mapped);
// Every character mapped, unchanged where there is no mapping; false (and
// nothing) when the two layouts are the same.
bool ConvertLayoutText(const std::wstring& text, HKL source, HKL target, std::wstring& converted);

// Switches the focused window of the program in front to the layout.
void ActivateLayoutInForeground(HKL layout);

}  // namespace windows::tasks
