/*
 * Runs a mouse drag that starts on a button and reports the window under the pointer. A press
 * captures the mouse, each move frames the window below and sends its names to the button's
 * parent, and a release or a lost capture ends the pick. dragging_ gates the moves and the ending,
 * while picked_ remembers which window carries the inverted frame, so that it can be taken off
 * again.
 */
#include "app/windows/options/window_picker.h"

#include <windowsx.h>

#include <string>

#include "foundation/system/process_info.h"
#include "foundation/system/window_functions.h"
#include "foundation/window_messages.h"
#include "platform/win/unique_handle.h"

namespace windows {

InfoCaptureButton::~InfoCaptureButton() {
  if (dragging_) EndPick();
}

void InfoCaptureButton::Highlight(HWND window) {
  RECT rect{};
  // The window DC has its origin at the window's own corner, so the screen rectangle moves to
  // zero: (100, 50, 300, 200) becomes (0, 0, 200, 150), then (1, 1, 199, 149).
  if (!::GetWindowRect(window, &rect)) return;
  ::OffsetRect(&rect, -rect.left, -rect.top);
  ::InflateRect(&rect, -1, -1);
  HDC dc = ::GetWindowDC(window);
  if (!dc) return;
  HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
  const int oldMode = ::SetROP2(dc, R2_NOTXORPEN);
  const int oldBack = ::SetBkMode(dc, TRANSPARENT);
  // Under R2_NOTXORPEN the white brush leaves the inside as it is and the
  // black pen inverts the frame's pixels.
  ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  ::SetBkMode(dc, oldBack);
  ::SetROP2(dc, oldMode);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
  ::ReleaseDC(window, dc);
}

void InfoCaptureButton::BeginPick() {
  ::SetCapture(hwnd());
  previousCursor_ = ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
  dragging_ = true;
}

void InfoCaptureButton::Track(POINT screen) {
  HWND window = DeepChildWindowFromPoint(screen);
  // The window framed already is skipped, since a second Highlight would erase its frame.
  if (!window || !::IsWindow(window) || window == picked_) return;
  if (picked_ && ::IsWindow(picked_)) Highlight(picked_);
  Highlight(window);
  picked_ = window;
  // Both strings die with this call, so the parent must copy what it keeps before SendMessageW
  // returns.
  std::wstring windowClass, program;
  if (!GetWindowClassName(window, windowClass)) return;
  GetWindowProcessName(window, program);
  ::SendMessageW(::GetParent(hwnd()), WM_WINDOW_PICKED,
                 reinterpret_cast<WPARAM>(windowClass.c_str()),
                 reinterpret_cast<LPARAM>(program.c_str()));
}

void InfoCaptureButton::EndPick() {
  // Cleared first: releasing the capture below comes back as
  // WM_CAPTURECHANGED.
  dragging_ = false;
  if (picked_ && ::IsWindow(picked_)) Highlight(picked_);
  picked_ = nullptr;
  ::SetCursor(previousCursor_);
  previousCursor_ = nullptr;
  // After WM_CAPTURECHANGED the capture may belong to another window, which must keep it.
  if (::GetCapture() == hwnd()) ::ReleaseCapture();
}

bool InfoCaptureButton::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_LBUTTONDOWN:
      BeginPick();
      return true;
    case WM_MOUSEMOVE:
      if (!dragging_) break;
      {
        // The captured mouse may be left of or above the button, so the coordinates are read as
        // signed.
        POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        ::ClientToScreen(hwnd(), &point);
        Track(point);
      }
      return true;
    case WM_LBUTTONUP:
      if (!dragging_) break;
      EndPick();
      return true;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (Alt+Tab, a dialog): the pick ends as
      // if the button were released, so no frame or cross stays behind.
      if (dragging_) EndPick();
      break;
    case WM_DESTROY:
      if (dragging_) EndPick();
      break;
    default:
      break;
  }
  return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
}

}  // namespace windows
