/*
 * Implements the parent window that tests put around a control, plus helpers for mouse input and
 * off-screen drawing. ProcessMessage turns a fixed set of messages into notices in order of
 * arrival, and Take and Count read them back later. Button ids are copied out while the message is
 * being handled, because the records behind the pointers need not outlive the call. Mouse helpers
 * post to the real queue and pump it before returning, so a test can check the outcome on its next
 * line.
 */
#include "host_window.h"

#include "foundation/system/gdiplus.h"
#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "tests/support/message_pump.h"
#include "ui/controls/buttons_control.h"
#include "ui/draw/draw_util.h"

namespace controls_test {

HWND HostWindow::CreateHost(int width, int height) {
  GetGdiplusSession();
  wingui::WindowClassInfo info;
  info.name = L"VerbalynxControlsTestHost";
  info.style = CS_DBLCLKS;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  if (!wingui::RegisterWindowClass(info)) return nullptr;
  // Starts as the wanted client area and is widened to the outer window size. A plain popup has no
  // border or caption, so 400 by 100 stays 400 by 100.
  RECT frame{0, 0, width, height};
  ::AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
  wingui::CreateArgs args;
  args.className = info.name;
  // Hidden: the tests post their input, and a visible window costs a wait
  // for the display server on its way out.
  args.style = WS_POPUP | WS_CLIPCHILDREN;
  args.x = 40;
  args.y = 40;
  args.width = frame.right - frame.left;
  args.height = frame.bottom - frame.top;
  return Create(args);
}

bool HostWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_SERVICES_CHECKED:
    case WM_BUTTON_CLICKED:
    case WM_SERVICE_CLICKED:
    case WM_BUTTON_HELD:
    case WM_SPLITTER_DBLCLK:
    case WM_SPLITTER_MOVING:
    case WM_SPLITTER_MOVED:
    case WM_COLOR_CHANGED:
    case WM_PAINT_BACKGROUND:
    case WM_COMMAND:
    case WM_SUGGESTION_CHOSEN:
      break;
    default:
      return Window::ProcessMessage(msg, wparam, lparam, result);
  }
  Notice notice{msg, wparam, lparam};
  // These two carry the button record in lparam, while WM_BUTTON_CLICKED uses wparam.
  if (msg == WM_SERVICE_CLICKED || msg == WM_BUTTON_HELD)
    notice.buttonId = reinterpret_cast<controls::ButtonInfo*>(lparam)->id;
  if (msg == WM_BUTTON_CLICKED) {
    // The simple strip sends the record itself; the push strip a click record.
    auto* click = reinterpret_cast<controls::ButtonClick*>(wparam);
    wchar_t name[64] = {};
    // One message has two payload shapes. The window class behind the control handle decides: the
    // push strip's class means a ButtonClick, anything else means wparam is the ButtonInfo itself.
    if (click && ::GetClassNameW(click->control, name, 64) &&
        lstrcmpiW(name, controls::kButtonsControlClass) == 0) {
      notice.buttonId = click->button->id;
      notice.mouseButton = click->mouseButton;
      notice.control = click->control;
    } else {
      notice.buttonId = reinterpret_cast<controls::ButtonInfo*>(wparam)->id;
    }
  }
  if (msg == WM_PAINT_BACKGROUND && backgroundColor != static_cast<COLORREF>(-1))
    ui::FillSolidRect(reinterpret_cast<HDC>(wparam), *reinterpret_cast<RECT*>(lparam),
                      backgroundColor);
  notices.push_back(notice);
  result = msg == WM_SPLITTER_DBLCLK ? dblclkAnswer : 0;
  // The notice is already stored when the callback runs, and the callback gets the local copy, so
  // calling Take or Clear from it does not disturb its argument.
  if (onNotice) onNotice(notice);
  return true;
}

// Removes the matching notices and leaves the others, both in their order of arrival. A second
// call returns only what came since.
std::vector<Notice> HostWindow::Take(UINT msg) {
  std::vector<Notice> taken, kept;
  for (const Notice& notice : notices) (notice.msg == msg ? taken : kept).push_back(notice);
  notices = kept;
  return taken;
}

size_t HostWindow::Count(UINT msg) const {
  size_t count = 0;
  for (const Notice& notice : notices) count += notice.msg == msg;
  return count;
}

void PostMouse(HWND window, UINT msg, int x, int y, WPARAM keys) {
  ::PostMessageW(window, msg, keys, MAKELPARAM(x, y));
  testing_support::PumpPending();
}

void Click(HWND window, int x, int y, UINT down, UINT up) {
  WPARAM keys = down == WM_LBUTTONDOWN   ? MK_LBUTTON
                : down == WM_RBUTTONDOWN ? MK_RBUTTON
                                         : MK_MBUTTON;
  PostMouse(window, down, x, y, keys);
  // The button is no longer held at release, so no key flag goes with it.
  PostMouse(window, up, x, y, 0);
}

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, with row 0 at the top.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  dc_ = ::CreateCompatibleDC(nullptr);
  bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  old_ = ::SelectObject(dc_, bitmap_);
}

// The order matters: a bitmap cannot be deleted while it is selected into a context, so the
// original one goes back first.
Canvas::~Canvas() {
  ::SelectObject(dc_, old_);
  ::DeleteObject(bitmap_);
  ::DeleteDC(dc_);
}

}  // namespace controls_test
