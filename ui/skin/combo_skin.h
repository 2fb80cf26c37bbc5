// The skin of combo boxes: a themed button face with the selection's text,
// the selected item's icon in extended combos, and a drop-down arrow.
#pragma once

#include <windows.h>

namespace skin {

bool InstallComboSkin(HWND combo);
void RemoveComboSkin(HWND combo);
bool HasComboSkin(HWND combo);

int ComboPaintState(HWND combo);

}  // namespace skin
