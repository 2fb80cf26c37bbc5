/*
 * Keeps one checkable entry in a window's menu in step with its topmost style, and flips that
 * style on request.
 */
#include "ui/window/topmost_window.h"

#include "foundation/system/window_functions.h"

namespace ui {

void UpdateTopmostMenuItem(HWND window, HMENU menu, const std::wstring& text) {
  if (!menu || ::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) == static_cast<UINT>(-1)) return;
  const UINT flags = MF_BYCOMMAND | MF_STRING | (IsTopmost(window) ? MF_CHECKED : MF_UNCHECKED);
  const wchar_t* caption = text.empty() ? kTopmostDefaultText : text.c_str();
  // Once the command is found it is rewritten in place, so repeated calls add neither a second
  // item nor a second separator.
  if (::GetMenuState(menu, kTopmostCommand, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
    ::ModifyMenuW(menu, kTopmostCommand, flags, kTopmostCommand, caption);
    return;
  }
  ::InsertMenuW(menu, SC_CLOSE, flags, kTopmostCommand, caption);
  ::InsertMenuW(menu, SC_CLOSE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

void ToggleTopmostStyle(HWND window) { SetTopmost(window, !IsTopmost(window)); }

}  // namespace ui
