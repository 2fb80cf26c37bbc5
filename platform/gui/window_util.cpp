/*
 * Wraps common window calls so that they return values instead of filling buffers. The rectangle,
 * style and class-name helpers also serve the later functions: HasClassName builds on
 * GetWindowClassName, and CenterWindow on the style and rectangle readers.
 */
#include "platform/gui/window_util.h"

#include <algorithm>

namespace wingui {

std::wstring GetText(HWND hwnd) {
  int length = ::GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  // The extra element is room for the terminator. For "abc" the length is 3, the buffer 4 and the
  // copied count 3; the resize then drops the terminator and any unused tail.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

bool SetText(HWND hwnd, const std::wstring& text) {
  return ::SetWindowTextW(hwnd, text.c_str()) != FALSE;
}

std::wstring GetWindowClassName(HWND hwnd) {
  wchar_t name[260] = {};
  int length = ::GetClassNameW(hwnd, name, 260);
  return std::wstring(name, static_cast<size_t>(std::max(length, 0)));
}

bool HasClassName(HWND hwnd, const wchar_t* name) {
  // The comparison is ordinal, so the user's locale does not affect it; -1 marks both strings as
  // null-terminated.
  return ::CompareStringOrdinal(GetWindowClassName(hwnd).c_str(), -1, name, -1, TRUE) == CSTR_EQUAL;
}

RECT GetChildRect(HWND child) {
  RECT rect = GetWindowRect(child);
  HWND parent = ::GetParent(child);
  // The RECT is passed as two points. With the parent's client origin at screen (100,200), a child
  // at (110,220)-(160,240) becomes (10,20)-(60,40).
  if (parent) ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT GetClientRect(HWND hwnd) {
  // Zeroed so that a failed call does not return indeterminate values.
  RECT rect = {};
  ::GetClientRect(hwnd, &rect);
  return rect;
}

RECT GetWindowRect(HWND hwnd) {
  RECT rect = {};
  ::GetWindowRect(hwnd, &rect);
  return rect;
}

DWORD GetStyle(HWND hwnd) { return static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)); }

DWORD GetExStyle(HWND hwnd) { return static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)); }

namespace {
bool Modify(HWND hwnd, int index, DWORD remove, DWORD add) {
  DWORD old = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, index));
  // Removal comes first, so a bit present in both masks ends up set: 0x3 with remove 0x1 and add
  // 0x4 gives 0x6.
  DWORD updated = (old & ~remove) | add;
  // An unchanged style is not written back, and false here means no change.
  if (updated == old) return false;
  ::SetWindowLongPtrW(hwnd, index, static_cast<LONG_PTR>(updated));
  return true;
}
}  // namespace

bool ModifyStyle(HWND hwnd, DWORD remove, DWORD add) {
  return Modify(hwnd, GWL_STYLE, remove, add);
}

bool ModifyStyleEx(HWND hwnd, DWORD remove, DWORD add) {
  return Modify(hwnd, GWL_EXSTYLE, remove, add);
}

bool CenterWindow(HWND hwnd, HWND center) {
  if (!hwnd) return false;
  bool child = (GetStyle(hwnd) & WS_CHILD) != 0;
  if (!center) center = child ? ::GetParent(hwnd) : ::GetWindow(hwnd, GW_OWNER);
  // This test applies to top-level windows only; a child keeps its centre window even when that is
  // hidden.
  if (center && !child && (!::IsWindowVisible(center) || ::IsIconic(center))) center = nullptr;

  RECT window = GetWindowRect(hwnd);
  RECT area;
  RECT target;
  if (child) {
    HWND parent = ::GetParent(hwnd);
    area = GetClientRect(parent);
    // A child is positioned in its parent's client coordinates, so another window's screen
    // rectangle must be mapped; the parent's client rectangle already fits.
    if (center != parent) {
      target = GetWindowRect(center);
      ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&target), 2);
    } else {
      target = area;
    }
  } else {
    // The centre window, when there is one, decides which monitor's work area limits the result.
    HMONITOR monitor = ::MonitorFromWindow(center ? center : hwnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {sizeof(info)};
    if (!::GetMonitorInfoW(monitor, &info)) return false;
    area = info.rcWork;
    target = center ? GetWindowRect(center) : area;
  }
  LONG width = window.right - window.left;
  LONG height = window.bottom - window.top;
  // A target from 100 to 500 and a width of 200 give 300 - 100 = 200.
  LONG x = (target.left + target.right) / 2 - width / 2;
  LONG y = (target.top + target.bottom) / 2 - height / 2;
  // Keep the window inside the area it belongs to.
  x = std::max(area.left, std::min(x, area.right - width));
  // The outer max wins when the window does not fit: in an area from 0 to 600, a height of 700
  // gives a limit of -100, which is raised to 0, keeping the top edge visible.
  y = std::max(area.top, std::min(y, area.bottom - height));
  return ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) !=
         FALSE;
}

}  // namespace wingui
