/*
 * Moves a horizontal bar between two panes of the same parent and resizes them as it goes.
 * Dragging and SetPosition both end in the private MoveBy, which limits the step and then places
 * the bar and the panes together. No layout is stored: each move reads the current screen
 * rectangles, and lastY_ carries the mouse row from one message to the next. The parent gets
 * WM_SPLITTER_MOVING for each applied step, and WM_SPLITTER_MOVED after SetPosition asks for a new
 * height and on button release. SetPanes must supply the upper pane before a position is read or
 * set.
 */
#include "ui/controls/simple_hsplitter_ctrl.h"

#include <windowsx.h>

#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/memory_dc.h"
#include "ui/theme/color_theme.h"

namespace controls {
namespace {

bool RegisterSplitterClass() {
  wingui::WindowClassInfo info;
  info.name = kSimpleHSplitterClass;
  info.style = CS_DBLCLKS;
  return wingui::RegisterWindowClass(info);
}

int Height(const RECT& rect) { return rect.bottom - rect.top; }

}  // namespace

SimpleHSplitterCtrl::SimpleHSplitterCtrl() : cursor_(::LoadCursorW(nullptr, IDC_SIZENS)) {}

bool SimpleHSplitterCtrl::Create(HWND parent, const RECT& rect, UINT id) {
  if (IsWindow() || !RegisterSplitterClass()) return false;
  wingui::CreateArgs args;
  args.className = kSimpleHSplitterClass;
  args.parent = parent;
  args.style = WS_CHILD | WS_VISIBLE;
  args.x = rect.left;
  args.y = rect.top;
  args.width = rect.right - rect.left;
  args.height = rect.bottom - rect.top;
  args.idOrMenu = id;
  return Window::Create(args) != nullptr;
}

void SimpleHSplitterCtrl::SetPanes(HWND upper, HWND lower) {
  upper_ = upper;
  lower_ = lower;
}

RECT SimpleHSplitterCtrl::UpperRect() const { return wingui::GetWindowRect(upper_); }

int SimpleHSplitterCtrl::GetPosition() const { return Height(UpperRect()); }

void SimpleHSplitterCtrl::GetBounds(RECT& bounds) const {
  if (lower_) {
    bounds = wingui::GetWindowRect(lower_);
    return;
  }
  RECT parent = wingui::GetWindowRect(::GetParent(hwnd()));
  RECT self = wingui::GetWindowRect(hwnd());
  bounds = RECT{parent.left, self.bottom, parent.right, parent.bottom};
}

// Measured from the upper pane's top, so it compares directly with a height: a bounds bottom of
// 500, minLower_ 50 and an upper top of 100 give 350.
int SimpleHSplitterCtrl::GetMaxPosition() const {
  RECT bounds;
  GetBounds(bounds);
  return bounds.bottom - minLower_ - UpperRect().top;
}

void SimpleHSplitterCtrl::SetPosition(int height) {
  const int maximum = GetMaxPosition();
  // With a maximum of 350, -1 becomes 175 and kSplitterMaxPosition becomes 350. The lower limit is
  // left to MoveBy.
  if (height < 0) height = maximum / 2;
  if (height > maximum) height = maximum;
  const int current = GetPosition();
  if (height == current) return;
  MoveBy(height - current);
  ::SendMessageW(::GetParent(hwnd()), WM_SPLITTER_MOVED, reinterpret_cast<WPARAM>(hwnd()), 0);
}

void SimpleHSplitterCtrl::MoveBy(int dy) {
  RECT bounds;
  GetBounds(bounds);
  MoveBy(dy, UpperRect(), bounds);
}

void SimpleHSplitterCtrl::MoveBy(int dy, RECT upper, const RECT& bounds) {
  if (dy == 0) return;
  if (dy < 0) {
    const int upperHeight = Height(upper);
    // A pane already under its minimum stays put. Without this return, height 40 with minimum 50
    // would turn an upward step into +10 below.
    if (upperHeight <= minUpper_) return;
    // Height 60, minimum 50 and a step of -30 leave -10.
    if (upperHeight + dy < minUpper_) dy = minUpper_ - upperHeight;
  } else {
    const int lowerHeight = Height(bounds);
    if (lowerHeight <= minLower_) return;
    if (lowerHeight - dy < minLower_) dy = lowerHeight - minLower_;
  }

  HWND parent = ::GetParent(hwnd());
  RECT self = wingui::GetWindowRect(hwnd());
  ::OffsetRect(&self, 0, dy);
  // Both panes are tied to the bar's new edges rather than shifted by dy, so they meet it exactly.
  upper.bottom = self.top;
  RECT lower{};
  if (lower_) {
    lower = wingui::GetWindowRect(lower_);
    lower.top = self.bottom;
  }
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&self), 2);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&upper), 2);
  // SetWindowPos places children in the parent's client coordinates, so screen rectangles are
  // converted first; a RECT passes as two points.
  if (lower_) ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&lower), 2);

  ::InvalidateRect(parent, nullptr, TRUE);
  ::SetWindowPos(hwnd(), nullptr, self.left, self.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(upper_, nullptr, 0, 0, upper.right - upper.left, upper.bottom - upper.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (lower_)
    ::SetWindowPos(lower_, nullptr, lower.left, lower.top, lower.right - lower.left,
                   lower.bottom - lower.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ::InvalidateRect(parent, nullptr, TRUE);
  ::SendMessageW(parent, WM_SPLITTER_MOVING, reinterpret_cast<WPARAM>(hwnd()),
                 static_cast<LPARAM>(dy));
}

// The bar moves under the mouse during a drag, so client rows would shift with it; screen rows
// keep the differences true.
int SimpleHSplitterCtrl::ScreenY(LPARAM lparam) const {
  POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ::ClientToScreen(hwnd(), &point);
  return point.y;
}

bool SimpleHSplitterCtrl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_SETCURSOR:
      // Answering TRUE stops the default handling from setting another cursor; the mouse move
      // handler sets this one.
      if (reinterpret_cast<HWND>(wparam) == hwnd() && LOWORD(lparam) == HTCLIENT) {
        result = TRUE;
        return true;
      }
      return false;
    case WM_MOUSEMOVE: {
      // A drag needs both the button and the capture, so a button pressed elsewhere and moved over
      // the bar drags nothing.
      if (!(wparam & MK_LBUTTON) || ::GetCapture() != hwnd()) {
        ::SetCursor(cursor_);
        return false;
      }
      const int y = ScreenY(lparam);
      const int dy = y - lastY_;
      lastY_ = y;
      result = 0;
      if (dy == 0) return true;
      RECT bounds;
      GetBounds(bounds);
      const RECT upper = UpperRect();
      // Near either end the bar is set to an absolute position, because a limited step would leave
      // it short of the mouse. With the upper top at 100 and minUpper_ 50, row 150 or higher up
      // gives height 50.
      if (y <= upper.top + minUpper_)
        SetPosition(minUpper_);
      else if (y > bounds.bottom - minLower_)
        SetPosition(kSplitterMaxPosition);
      else
        MoveBy(dy, upper, bounds);
      return true;
    }
    case WM_LBUTTONDOWN:
      lastY_ = ScreenY(lparam);
      ::SetCapture(hwnd());
      ::SetCursor(cursor_);
      return false;
    case WM_LBUTTONUP:
      if (::GetCapture() == hwnd()) ::ReleaseCapture();
      ::SendMessageW(::GetParent(hwnd()), WM_SPLITTER_MOVED, reinterpret_cast<WPARAM>(hwnd()), 0);
      return false;
    case WM_LBUTTONDBLCLK:
      // A nonzero answer from the parent keeps the bar where it is; 0 centres it through the
      // negative height.
      if (::SendMessageW(::GetParent(hwnd()), WM_SPLITTER_DBLCLK, reinterpret_cast<WPARAM>(hwnd()),
                         0) == 0)
        SetPosition(-1);
      result = 0;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd(), &paint);
      if (dc) Paint(dc, wingui::GetClientRect(hwnd()));
      ::EndPaint(hwnd(), &paint);
      result = 0;
      return true;
    }
    // Nothing is erased because Paint fills the whole client area; erasing first would flicker.
    case WM_ERASEBKGND:
      result = 0;
      return true;
    default:
      return Window::ProcessMessage(msg, wparam, lparam, result);
  }
}

void SimpleHSplitterCtrl::Paint(HDC target, const RECT& client) {
  ui::MemoryDC buffer(target, client, true);
  // Without a buffer the bar is drawn straight to the target.
  HDC dc = buffer.dc() ? buffer.dc() : target;
  theme::ColorTheme* theme = theme::GetColorTheme();
  ui::FillSolidRect(dc, client, theme->ClientBackColor());
  const int state = ::IsWindowEnabled(hwnd()) ? theme::kStateNormal : theme::kStateDisabled;
  const COLORREF grip = theme->GetWindowColors(state).Border;
  // Three 2x2 grip dots around the centre: a client width of 100 gives x = 49 and dots starting at
  // 45, 49 and 53.
  const int x = (client.left + client.right) / 2 - 1;
  const int y = (client.top + client.bottom) / 2 - 1;
  for (int dx : {-4, 0, 4}) ui::FillSolidRect(dc, x + dx, y, x + dx + 2, y + 2, grip);
}

}  // namespace controls
