/*
 * Tests, restacks and finds windows through direct Win32 calls, keeping no state between calls.
 * The longest path is DeepChildWindowFromPoint: it picks a window to start from, lets
 * ConsiderChild narrow a ChildSearch over that window's descendants, and climbs to a visible
 * ancestor when the pick is hidden.
 */
#include "foundation/system/window_functions.h"

namespace {

// Passed through EnumChildWindows to the callback: the point is the input, the rest the smallest
// hit so far. The area means nothing while found is null.
struct ChildSearch {
  POINT point;
  HWND found;
  long long area;
};

BOOL CALLBACK ConsiderChild(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  RECT rect;
  if (!::IsWindowVisible(child) || !::GetWindowRect(child, &rect) ||
      !::PtInRect(&rect, search->point))
    return TRUE;
  // One factor is widened before multiplying, so the product is computed in 64 bits.
  long long area = static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
  // With equal areas the later window wins.
  if (!search->found || area <= search->area) {
    search->found = child;
    search->area = area;
  }
  // TRUE keeps the enumeration going; a later child may be smaller.
  return TRUE;
}

}  // namespace

bool GetWindowClassName(HWND window, std::wstring& name) {
  wchar_t buffer[MAX_PATH] = {};
  int length = window ? ::GetClassNameW(window, buffer, MAX_PATH) : 0;
  if (length <= 0) return false;
  name.assign(buffer, length);
  return true;
}

bool IsTopmost(HWND window) {
  return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

bool SetTopmost(HWND window, bool on) {
  // Changing the z-order must not move the focus: the popup and the other
  // windows that stay out of the way become topmost while hidden or shown.
  return ::SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED) != FALSE;
}

bool MoveToTopOfZOrder(HWND window) {
  return ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                        SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER) != FALSE;
}

HWND GetFocusedWindow() {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  // Thread 0 stands for the foreground thread, so the focus is found even in another process.
  if (!::GetGUIThreadInfo(0, &info)) return nullptr;
  return info.hwndFocus;
}

bool IsFullScreenWindow(HWND window) {
  RECT rect;
  if (!window || !::GetWindowRect(window, &rect)) return false;
  HMONITOR monitor = ::MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
  if (!monitor) return false;
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (!::GetMonitorInfoW(monitor, &info) || !(info.dwFlags & MONITORINFOF_PRIMARY)) return false;
  RECT clipped;
  // The window may reach past the monitor: on a 1920 by 1080 screen, a rectangle from -8,-8 to
  // 1928,1088 is clipped to the full screen and passes, while one ending at 1040 fails.
  if (!::IntersectRect(&clipped, &rect, &info.rcMonitor) || !::EqualRect(&clipped, &info.rcMonitor))
    return false;
  LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
  LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
  // WS_DLGFRAME is one of the two bits of WS_CAPTION, so a maximised window with a title bar is
  // refused here.
  if (style & (WS_DLGFRAME | WS_THICKFRAME)) return false;
  if (exStyle & (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW)) return false;
  return true;
}

HWND DeepChildWindowFromPoint(POINT point) {
  HWND window = ::WindowFromPoint(point);
  if (!window) return nullptr;
  HWND start = window;
  HWND parent = ::GetParent(window);
  // Starting at the parent brings the siblings of the window into the search. For a popup
  // GetParent gives the owner, so a popup is searched from itself.
  if (parent && !(::GetWindowLongPtrW(window, GWL_STYLE) & WS_POPUP)) start = parent;
  ChildSearch search = {point, nullptr, 0};
  ::EnumChildWindows(start, ConsiderChild, reinterpret_cast<LPARAM>(&search));
  // Without a matching descendant the start window itself is the answer.
  HWND result = search.found ? search.found : start;
  while (result && !::IsWindowVisible(result)) result = ::GetParent(result);
  return result;
}

HWND FindApplicationWindow() { return ::FindWindowW(L"Verbalynx_ApplicationWindow", nullptr); }
