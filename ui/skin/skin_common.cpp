/*
 * Small helpers for the subclass procedures: class name tests, default processing with the
 * control's own painting held back, and repaints that are either queued or immediate.
 */
#include "ui/skin/skin_common.h"

#include "platform/gui/comctl_subclass.h"

namespace skin {

std::wstring ClassNameOf(HWND window) {
  wchar_t name[260] = {};
  int length = ::GetClassNameW(window, name, 260);
  return length > 0 ? std::wstring(name, length) : std::wstring();
}

bool ClassNameIs(const std::wstring& className, const wchar_t* name) {
  return ::lstrcmpiW(className.c_str(), name) == 0;
}

LRESULT DefaultWithoutPainting(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
  // A control that is already hidden must stay hidden, so it skips the step below that sets the
  // visible bit again.
  if (!(style & WS_VISIBLE)) return wingui::comctl::DefSubclassProc(window, msg, wparam, lparam);
  ::SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
  LRESULT result = wingui::comctl::DefSubclassProc(window, msg, wparam, lparam);
  // The default processing may have destroyed the window. The style is read afresh, so that other
  // bits changed meanwhile survive.
  if (::IsWindow(window)) {
    ::SetWindowLongPtrW(window, GWL_STYLE,
                        ::GetWindowLongPtrW(window, GWL_STYLE) | static_cast<LONG_PTR>(WS_VISIBLE));
  }
  return result;
}

void RedrawFrame(HWND window) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void RedrawAll(HWND window) {
  if (!::IsWindowVisible(window)) return;
  ::RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace skin
