// Mixed into a top-level window: an "Always On Top" item in its system menu
// that switches the window's topmost style.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

constexpr UINT kTopmostCommand = 1000;
constexpr wchar_t kTopmostDefaultText[] = L"Always On Top";

// Puts the item (checked when the window is topmost) before the menu's Close
// command, or updates it when it is there already. Menus without Close are
// left alone.
void UpdateTopmostMenuItem(HWND window, HMENU menu, const std::wstring& text);
void ToggleTopmostStyle(HWND window);

template <class T>
class TopmostWindow {
 public:
  bool ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    switch (msg) {
      case WM_INITMENUPOPUP: {
        HMENU menu = reinterpret_cast<HMENU>(wparam);
        if (HIWORD(lparam) == 1 && ::IsMenu(menu)) UpdateSystemMenu(menu);
        return false;
      }
      case WM_SYSCOMMAND:
        // The system uses the low four bits of its own commands; ours is
        // compared whole so that 1001..1015 are never taken for it.
        if (wparam != kTopmostCommand) return false;
        ToggleTopmostStyle(hwnd);
        result = 0;
        return true;
      default:
        return false;
    }
  }

  void UpdateSystemMenu(HMENU menu) {
    UpdateTopmostMenuItem(static_cast<T*>(this)->hwnd(), menu, topmostText_);
  }

  // The item's caption from the language pack; empty gives the default.
  void SetTopmostMenuText(const std::wstring& text) { topmostText_ = text; }

 private:
  std::wstring topmostText_;
};

}  // namespace ui
