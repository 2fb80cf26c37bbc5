/*
 * Implements a child window that sizes, paints and tracks a row of buttons. Relayout stores each
 * button's width, and GetButtonRect, HitTest and Paint all add up those widths from the left, so
 * it has to run after the buttons change. Hover and press are remembered as button ids, with -1
 * for none. A press takes the capture, and a release over the same button sends WM_BUTTON_CLICKED
 * to the parent. Painting starts with the parent's background, on which the bar and then the
 * buttons are drawn.
 */
#include "ui/controls/buttons_simple_control.h"

#include <windowsx.h>

#include "foundation/system/gdiplus.h"
#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "ui/draw/dpi.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/icon_draw.h"
#include "ui/draw/memory_dc.h"
#include "ui/draw/round_rect.h"
#include "ui/theme/system_colors.h"
#include "ui/theme/ui_fonts.h"

namespace controls {
namespace {

// Alpha is the top byte: 0x30 is 48 of 255, so the bar is black at about 19 percent and the
// parent's background shows through.
constexpr Gdiplus::ARGB kBarShade = 0x30000000;
constexpr Gdiplus::ARGB kSelectedFill = 0xFF5882C4;
constexpr COLORREF kLight = RGB(0xFA, 0xFA, 0xFA);
constexpr COLORREF kDark = RGB(0xD5, 0xD5, 0xD5);
constexpr COLORREF kOutlineTop = RGB(0x91, 0x91, 0x91);
constexpr COLORREF kOutlineBottom = RGB(0x6B, 0x6B, 0x6B);
constexpr int kCornerRadius = 3;

bool RegisterSimpleButtonsClass() {
  wingui::WindowClassInfo info;
  info.name = kButtonsSimpleControlClass;
  info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  // Win32 takes a system colour index plus one in place of a brush handle.
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  return wingui::RegisterWindowClass(info);
}

// The coordinates are signed: while the mouse is captured, a point left of or above the window is
// negative.
POINT PointFrom(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

// Uses the same font as Paint, so the widths reserved by Relayout match the drawn captions.
int CaptionWidth(HDC dc, const std::wstring& text) {
  RECT extent{};
  ui::MeasureText(dc, theme::GetDialogFont(), text, extent);
  return extent.right - extent.left;
}

}  // namespace

bool ButtonsSimpleControl::Create(HWND parent, const RECT& rect, UINT id) {
  // A second call while the window exists fails and leaves it as it is.
  if (IsWindow() || !RegisterSimpleButtonsClass()) return false;
  wingui::CreateArgs args;
  args.className = kButtonsSimpleControlClass;
  args.parent = parent;
  args.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  args.x = rect.left;
  args.y = rect.top;
  args.width = rect.right - rect.left;
  args.height = rect.bottom - rect.top;
  args.idOrMenu = id;
  return Window::Create(args) != nullptr;
}

ButtonInfo* ButtonsSimpleControl::AddButton(int id, const std::wstring& text,
                                            const std::wstring& tooltip, HICON icon) {
  return AddButtonTo(buttons_, id, text, tooltip, icon);
}

void ButtonsSimpleControl::RemoveAllButtons() {
  // Tooltips are registered under the button ids, so they must go while the list still holds those
  // ids.
  for (const auto& button : buttons_) toolTip_.RemoveTool(hwnd(), button->id);
  buttons_.clear();
  pressedId_ = -1;
  hoverId_ = -1;
}

ButtonInfo* ButtonsSimpleControl::FindButton(int id, int* index) const {
  return FindButtonIn(buttons_, id, index);
}

// Needs the widths from the last Relayout. For an unknown id the rectangle is left untouched.
bool ButtonsSimpleControl::GetButtonRect(int id, RECT& rect) const {
  int index = -1;
  if (!FindButton(id, &index)) return false;
  RECT client = wingui::GetClientRect(hwnd());
  int left = client.left;
  for (int i = 0; i < index; ++i) left += buttons_[i]->layoutWidth;
  rect = RECT{left, client.top, left + buttons_[index]->layoutWidth, client.bottom};
  return true;
}

ButtonInfo* ButtonsSimpleControl::HitTest(POINT point) const {
  RECT client = wingui::GetClientRect(hwnd());
  // This settles the vertical bounds; the loop below compares x only.
  if (!::PtInRect(&client, point)) return nullptr;
  int start = 0;
  for (const auto& button : buttons_) {
    // The right edge belongs to the next button: with widths 28 and 60, x = 27 hits the first and
    // x = 28 the second.
    if (point.x >= start && point.x < start + button->layoutWidth) return button.get();
    start += button->layoutWidth;
  }
  return nullptr;
}

void ButtonsSimpleControl::Relayout() {
  if (!IsWindow()) return;
  const int pad = ui::ScaleForDpi(6);
  // At a scale of 1 the padding is 6 and the height 16 + 12 = 28. An icon alone then takes 28, a
  // caption of 50 alone takes 62, and both together take 90.
  const int height = ui::ScaleForDpi(16) + 2 * pad;
  HDC dc = ::GetDC(hwnd());
  int total = 0;
  std::vector<int> captions;
  for (const auto& button : buttons_) {
    // Without a DC the caption counts as 0 wide, so a button with text still gets its padding.
    const int caption = button->text.empty() || !dc ? 0 : CaptionWidth(dc, button->text);
    captions.push_back(caption);
    button->layoutWidth =
        (button->icon ? height : 0) + (button->text.empty() ? 0 : caption + 2 * pad);
    total += button->layoutWidth;
  }
  if (dc) ::ReleaseDC(hwnd(), dc);
  ::SetWindowPos(hwnd(), nullptr, 0, 0, total, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  // A separate pass, because GetButtonRect needs all the widths in front of a button and the
  // client height set by the resize above.
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const ButtonInfo& button = *buttons_[i];
    if (button.tooltip.empty()) continue;
    // The old tool goes first, since its rectangle may no longer match the button.
    toolTip_.RemoveTool(hwnd(), button.id);
    const bool fits = captions[i] + 2 * pad + height < button.layoutWidth;
    if (button.tooltip == button.text && fits) continue;
    RECT rect;
    if (GetButtonRect(button.id, rect)) toolTip_.AddTool(hwnd(), button.id, rect, button.tooltip);
  }
}

void ButtonsSimpleControl::SetButtonText(int id, const std::wstring& text) {
  ButtonInfo* button = FindButton(id);
  if (!button) return;
  button->text = text;
  // A new caption changes this button's width and so shifts all buttons to its right.
  Relayout();
  Repaint();
}

void ButtonsSimpleControl::SetButtonFlags(int id, DWORD clear, DWORD set) {
  ButtonInfo* button = FindButton(id);
  if (button && button->ModifyState(clear, set)) Repaint();
}

void ButtonsSimpleControl::Repaint() const {
  // No erase is requested, since Paint redraws the whole client area.
  if (IsWindow()) ::InvalidateRect(hwnd(), nullptr, FALSE);
}

bool ButtonsSimpleControl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_CREATE:
      RemoveAllButtons();
      toolTip_.CreateToolTipWindow(hwnd());
      return true;
    case WM_DESTROY:
      // Removes the tools while the tooltip window still exists.
      RemoveAllButtons();
      toolTip_.DestroyOwnedWindow();
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd(), &paint);
      if (dc) {
        RECT client = wingui::GetClientRect(hwnd());
        ui::MemoryDC buffer(dc, client, true);
        // Falls back to painting directly when there is no buffer. The buffer's scope ends before
        // EndPaint, while the paint DC is still valid.
        Paint(buffer.dc() ? buffer.dc() : dc, client);
      }
      ::EndPaint(hwnd(), &paint);
      return true;
    }
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_ENABLE:
      Repaint();
      return true;
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
      result = TRUE;
      return true;
    case WM_MOUSEMOVE: {
      ButtonInfo* button = HitTest(PointFrom(lparam));
      // Repaints only when another button is entered. Leaving resets the id to -1, so the next
      // entry also asks for the leave message again, which Windows delivers only once per request.
      if (button && button->id != hoverId_) {
        hoverId_ = button->id;
        Repaint();
        ui::TrackMouseLeave(hwnd(), false);
      }
      return true;
    }
    case WM_MOUSELEAVE:
      hoverId_ = -1;
      Repaint();
      return true;
    // The capture is taken even when no button is hit, so the release arrives here also from
    // outside the window, and WM_LBUTTONUP always has to give it up.
    case WM_LBUTTONDOWN: {
      ::SetCapture(hwnd());
      ButtonInfo* button = HitTest(PointFrom(lparam));
      if (button && !button->HasState(kButtonDisabled)) {
        button->SetState(kButtonPressed);
        pressedId_ = button->id;
        Repaint();
      } else {
        pressedId_ = -1;
      }
      return true;
    }
    case WM_LBUTTONUP: {
      // Kept in a local because the parent may destroy this window while handling the click; after
      // the send only this handle is used, and checked first.
      HWND self = hwnd();
      if (::GetCapture() == self) ::ReleaseCapture();
      // The press is taken over and cleared before the parent is called, so messages handled
      // during that call see no button as pressed.
      const int pressedId = pressedId_;
      pressedId_ = -1;
      if (pressedId != -1) {
        for (const auto& button : buttons_) button->ClearState(kButtonPressed);
        ButtonInfo* button = HitTest(PointFrom(lparam));
        // Pressing one button and releasing over another, or outside the row, clicks nothing.
        if (button && button->id == pressedId)
          ::SendMessageW(::GetParent(self), WM_BUTTON_CLICKED, reinterpret_cast<WPARAM>(button), 0);
      }
      if (::IsWindow(self)) ::InvalidateRect(self, nullptr, FALSE);
      return true;
    }
    default:
      break;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

void ButtonsSimpleControl::Paint(HDC dc, const RECT& client) {
  // A copy, so that a parent that changes the rectangle does not affect the layout below.
  RECT background = client;
  ::SendMessageW(::GetParent(hwnd()), WM_PAINT_BACKGROUND, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(&background));
  Gdiplus::Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  const float width = static_cast<float>(client.right - client.left);
  const float height = static_cast<float>(client.bottom - client.top);
  Gdiplus::SolidBrush shade{Gdiplus::Color(kBarShade)};
  ui::FillRoundRect(graphics,
                    Gdiplus::RectF(static_cast<float>(client.left), static_cast<float>(client.top),
                                   width, height),
                    kCornerRadius, shade, ui::kRoundAll);

  // Disabling the whole window greys every icon, whatever the state of the single buttons.
  const bool enabled = ::IsWindowEnabled(hwnd()) != FALSE;
  const int count = GetButtonCount();
  const int pad = ui::ScaleForDpi(6);
  int x = client.left;
  for (int i = 0; i < count; ++i) {
    const ButtonInfo& button = *buttons_[i];
    const int w = button.layoutWidth;
    // [x, x + w] by [top, bottom - 1]; the ends are rounded and reach one
    // pixel further so the outline closes over the bar's own corners.
    float bw = static_cast<float>(w), bh = static_cast<float>(client.bottom - 1 - client.top);
    int corners = ui::kRoundAll;
    // Also covers a single button, which is both first and last and so keeps all its corners
    // round.
    if (i == 0) {
      bw += 1;
      bh += 1;
      corners = count == 1 ? ui::kRoundAll : ui::kRoundLeft;
    } else if (i == count - 1) {
      bh += 1;
      corners = ui::kRoundRight;
    } else {
      // For a client height of 28 the base height is 27: the end buttons get 28 and the middle
      // ones 29.
      bh += 2;
    }
    const Gdiplus::RectF rect(static_cast<float>(x), static_cast<float>(client.top), bw, bh);
    const int radius = (i == 0 || i == count - 1) ? kCornerRadius : 0;
    const bool selected = button.HasState(kButtonSelected) || button.HasState(kButtonPressed);
    const bool hovered = button.id == hoverId_;
    // Selected or pressed wins over hovered. Hovering uses the normal gradient upside down, dark
    // at the top.
    if (selected) {
      Gdiplus::SolidBrush fill{Gdiplus::Color(kSelectedFill)};
      ui::FillRoundRect(graphics, rect, radius, fill, corners);
    } else if (hovered) {
      ui::FillRoundRectGradient(graphics, rect, radius, kDark, kLight, corners);
    } else {
      ui::FillRoundRectGradient(graphics, rect, radius, kLight, kDark, corners);
    }
    ui::StrokeRoundRectGradient(graphics, rect, radius, kOutlineTop, kOutlineBottom, corners);

    RECT box{x, client.top, x + w, client.bottom};
    if (button.icon) {
      RECT iconRect = box;
      // Beside a caption the icon gets a square as wide as the bar is high, the share Relayout
      // added for it; alone it gets the whole button.
      if (!button.text.empty()) iconRect.right = x + (client.bottom - client.top);
      ui::DrawSmallIcon(dc, button.icon, iconRect, enabled && !button.HasState(kButtonDisabled));
    }
    if (!button.text.empty()) {
      RECT textRect{box.left + pad, box.top, box.right - pad, box.bottom - 2};
      // The icon square replaces the left padding. In a button 90 wide and 28 high the text runs
      // from 28 to 84, leaving 56 for a caption of 50.
      if (button.icon) textRect.left = x + (client.bottom - client.top);
      COLORREF color = RGB(0x40, 0x40, 0x40);
      if (selected)
        color = RGB(0xFF, 0xFF, 0xFF);
      else if (hovered)
        color = RGB(0, 0, 0);
      ui::DrawColoredText(dc, button.text, textRect, theme::GetDialogFont(),
                          DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, color, theme::kNoColor);
    }
    x += w;
  }
}

}  // namespace controls
