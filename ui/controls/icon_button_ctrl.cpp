/*
 * Turns a system button into a flat one by taking over its painting and tracking the pointer,
 * while the click logic stays with the button's own procedure. Mouse messages set the hover and
 * pressed flags and invalidate the window; the next WM_PAINT derives the back colour from those
 * flags. The icon is stored in the button itself through BM_SETIMAGE and read back at each paint.
 */
#include "ui/controls/icon_button_ctrl.h"

#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/icon_draw.h"
#include "ui/theme/luminance.h"

namespace controls {

bool IconButtonCtrl::Create(HWND parent, const RECT& rect, UINT id, DWORD style) {
  if (IsWindow() || !wingui::RegisterSuperclass(L"Button", kIconButtonClass)) return false;
  wingui::CreateArgs args;
  args.className = kIconButtonClass;
  args.parent = parent;
  args.style = style;
  args.x = rect.left;
  args.y = rect.top;
  args.width = rect.right - rect.left;
  args.height = rect.bottom - rect.top;
  args.idOrMenu = id;
  return Window::Create(args) != nullptr;
}

void IconButtonCtrl::SetIcon(HICON icon) {
  SendMsg(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
  ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void IconButtonCtrl::SetBackColor(COLORREF color) {
  backColor_ = color;
  if (IsWindow()) ::InvalidateRect(hwnd(), nullptr, FALSE);
}

bool IconButtonCtrl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd(), &paint);
      if (dc) Paint(dc, wingui::GetClientRect(hwnd()));
      ::EndPaint(hwnd(), &paint);
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing first would only add flicker.
      result = 1;
      return true;
    case WM_MOUSEMOVE:
      // The flag limits the leave request to the first move after entering; WM_MOUSELEAVE clears
      // it, so the next entry asks again.
      if (!hover_) {
        hover_ = true;
        ::InvalidateRect(hwnd(), nullptr, FALSE);
        ui::TrackMouseLeave(hwnd(), false);
      }
      result = 0;
      return true;
    case WM_MOUSELEAVE:
      hover_ = false;
      pressed_ = false;
      ::InvalidateRect(hwnd(), nullptr, FALSE);
      result = 0;
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      pressed_ = msg == WM_LBUTTONDOWN;
      ::InvalidateRect(hwnd(), nullptr, FALSE);
      // The button must still see the click, or it would send no BN_CLICKED.
      return false;
    case WM_DESTROY:
      // Back to the initial state, so that the same object can go through Create again.
      backColor_ = theme::kNoColor;
      hover_ = false;
      pressed_ = false;
      result = 0;
      return true;
    default:
      return Window::ProcessMessage(msg, wparam, lparam, result);
  }
}

void IconButtonCtrl::Paint(HDC dc, const RECT& client) {
  COLORREF back = backColor_ == theme::kNoColor ? ::GetSysColor(COLOR_BTNFACE) : backColor_;
  // A push-like check button shows its ticked state as held down.
  if (pressed_ || SendMsg(BM_GETCHECK) == BST_CHECKED)
    back = theme::AdjustLuminance(back, -40);
  else if (hover_)
    back = theme::AdjustLuminance(back, -20);
  ui::FillSolidRect(dc, client, back);
  auto icon = reinterpret_cast<HICON>(SendMsg(BM_GETIMAGE, IMAGE_ICON, 0));
  if (icon) ui::DrawSmallIcon(dc, icon, client, ::IsWindowEnabled(hwnd()) != FALSE);
}

}  // namespace controls
