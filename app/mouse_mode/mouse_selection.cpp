/*
 * Recognizes a finished text selection by comparing a button release with the press before it.
 * Press records the window under the pointer and its rectangle; Release then checks focus, window
 * position and scroll bars before it measures the distance. A long move is a drag, while a short
 * one is a click that is kept in lastClick_ so the next click can complete a double click. Press
 * has to run first, since a null press_.window makes Release report nothing.
 */
#include "app/mouse_mode/mouse_selection.h"

#include <cmath>
#include <cstdlib>

#include "foundation/system/window_functions.h"

namespace windows {
namespace {

// A drag shorter than this is a click.
constexpr double kDragDistance = 10.0;
// The two clicks of a double click lie closer than this on both axes.
constexpr int kDoubleClickSlop = 3;
// Narrower or lower windows have no scroll-bar band worth telling apart.
constexpr int kScrollBarMinExtent = 100;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

UINT RawButtonToMessage(USHORT buttonFlags, bool swappedButtons) {
  // Raw input names the physical buttons, so with swapped buttons the primary one arrives as the
  // right button.
  const USHORT down = swappedButtons ? RI_MOUSE_RIGHT_BUTTON_DOWN : RI_MOUSE_LEFT_BUTTON_DOWN;
  const USHORT up = swappedButtons ? RI_MOUSE_RIGHT_BUTTON_UP : RI_MOUSE_LEFT_BUTTON_UP;
  if (buttonFlags & down) return WM_LBUTTONDOWN;
  if (buttonFlags & up) return WM_LBUTTONUP;
  return 0;
}

void MouseSelection::Press(const MouseEvent& event, HWND skipWindow,
                           const ExclusionTest& excluded) {
  // Cleared first, so that each early return below leaves no older press for Release to finish.
  press_.window = nullptr;
  HWND window = DeepChildWindowFromPoint(event.point);
  if (!window || window == skipWindow) return;
  if (excluded && excluded(window)) return;
  RECT rect{};
  if (!::GetWindowRect(window, &rect) || !::PtInRect(&rect, event.point)) return;
  press_ = event;
  press_.window = window;
  press_.rect = rect;
}

bool MouseSelection::InScrollBar(const RECT& rect, POINT a, POINT b) {
  if (scrollWidth_ < 0) {
    // Read once and kept; -1 marks sizes not read yet.
    scrollWidth_ = ::GetSystemMetrics(SM_CXVSCROLL);
    scrollHeight_ = ::GetSystemMetrics(SM_CYHSCROLL);
  }
  // With a right edge of 800 and a bar width of 17, x from 784 to 799 lies in the band.
  auto inVertical = [&](POINT p) { return p.x > rect.right - scrollWidth_ && p.x < rect.right; };
  auto inHorizontal = [&](POINT p) {
    return p.y > rect.bottom - scrollHeight_ && p.y < rect.bottom;
  };
  // Both points must lie in the same band: a drag that starts in the text and ends over the bar
  // still counts as a selection.
  if (rect.right - rect.left > kScrollBarMinExtent && inVertical(a) && inVertical(b)) return true;
  if (rect.bottom - rect.top > kScrollBarMinExtent && inHorizontal(a) && inHorizontal(b))
    return true;
  return false;
}

MouseSelectionKind MouseSelection::Release(const MouseEvent& event, bool smartDetection) {
  HWND pressed = press_.window;
  if (!pressed) return MouseSelectionKind::kNone;
  if (smartDetection) {
    // The selection must land where the keyboard focus is, or the copy
    // would take text from somewhere else.
    HWND focused = GetFocusedWindow();
    if (!focused) return MouseSelectionKind::kNone;
    if (focused != pressed) {
      RECT focusRect{}, overlap{};
      ::GetWindowRect(focused, &focusRect);
      // IntersectRect finds no overlap with an empty rectangle, so a focus window without any size
      // is judged by its corner instead.
      const bool empty = focusRect.right == focusRect.left && focusRect.bottom == focusRect.top;
      if (empty) {
        const POINT corner{focusRect.left, focusRect.top};
        if (!::PtInRect(&press_.rect, corner)) return MouseSelectionKind::kNone;
      } else if (!::IntersectRect(&overlap, &focusRect, &press_.rect)) {
        return MouseSelectionKind::kNone;
      }
    }
  }
  RECT now{};
  if (!::IsWindow(pressed) || !::GetWindowRect(pressed, &now)) return MouseSelectionKind::kNone;
  // A window that moved or changed size was dragged, not selected in.
  if (!SameRect(now, press_.rect) || !::PtInRect(&now, event.point))
    return MouseSelectionKind::kNone;
  if (InScrollBar(now, press_.point, event.point)) return MouseSelectionKind::kNone;

  const double dx = event.point.x - press_.point.x;
  const double dy = event.point.y - press_.point.y;
  // A move of 6 by 8 measures exactly 10 and is still a click; 8 by 8 is about 11.3 and a drag.
  // Clearing the tick keeps a click before the drag from pairing with one after it.
  if (std::sqrt(dx * dx + dy * dy) > kDragDistance) {
    lastClick_.tick = 0;
    return MouseSelectionKind::kDrag;
  }
  if (lastClick_.tick != 0 && event.tick - lastClick_.tick < ::GetDoubleClickTime() &&
      std::abs(event.point.x - lastClick_.point.x) < kDoubleClickSlop &&
      std::abs(event.point.y - lastClick_.point.y) < kDoubleClickSlop) {
    // Forgets the pair, so a third quick click starts a new one instead of reporting a second
    // double click.
    lastClick_.tick = 0;
    return MouseSelectionKind::kDoubleClick;
  }
  lastClick_ = event;
  // Zero means that no click is waiting, so a real tick of 0 is stored as 1.
  if (lastClick_.tick == 0) lastClick_.tick = 1;
  return MouseSelectionKind::kNone;
}

}  // namespace windows
