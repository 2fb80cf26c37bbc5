/*
 * Replaces the painting and click handling of a subclassed button so that it shows its caption
 * beside a colour. Releasing the mouse, Enter or Space runs the colour dialog; on OK the colour is
 * stored, the control repainted and WM_COLOR_CHANGED sent to the parent. That message carries no
 * colour, so the parent reads it with GetColor.
 */
#include "ui/controls/color_button.h"

#include <commdlg.h>

#include <algorithm>
#include <string>

#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/memory_dc.h"
#include "ui/theme/color_theme.h"

namespace windows {

COLORREF* ColorButton::CustomColors() {
  // ChooseColor reads and writes exactly 16 entries. The static array is shared by all these
  // buttons.
  static COLORREF colors[16] = {};
  return colors;
}

RECT ColorButton::CaptionRect(int width, int height, int captionWidth) {
  // At 120 by 20, a caption of 40 ends at 46 and the swatch starts at 48. A caption of 100 is cut
  // at 98 and leaves a square swatch from 100.
  return RECT{2, 0, std::min(captionWidth + 4, width - height - 4) + 2, height};
}

RECT ColorButton::SwatchRect(int width, int height, int captionWidth) {
  // Must use the same limit as CaptionRect, which keeps a gap of 2 between the two.
  const int left = captionWidth + 4 < width - height - 4 ? captionWidth + 8 : width - height;
  return RECT{left, 0, width, height};
}

// Does not notify the parent; only a choice in the dialog does.
void ColorButton::SetColor(COLORREF color) {
  color_ = color;
  if (IsWindow()) ::InvalidateRect(hwnd(), nullptr, FALSE);
}

bool ColorButton::RunColorDialog(COLORREF& color) {
  CHOOSECOLORW choose = {};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = hwnd();
  choose.rgbResult = color;
  choose.lpCustColors = CustomColors();
  choose.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!::ChooseColorW(&choose)) return false;
  color = choose.rgbResult;
  return true;
}

void ColorButton::Choose() {
  // The button took the capture and its pushed look on button-down; the
  // dialog must get the mouse, and the button must not stay pushed.
  if (::GetCapture() == hwnd()) ::ReleaseCapture();
  SendMsg(BM_SETSTATE, FALSE);
  ::SetFocus(hwnd());
  // The dialog works on a copy, so cancelling leaves the stored colour alone.
  COLORREF color = color_;
  if (!RunColorDialog(color)) return;
  HWND self = hwnd();
  SetColor(color);
  ::SendMessageW(::GetParent(self), WM_COLOR_CHANGED, 0, 0);
}

bool ColorButton::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (msg) {
    // The focus frame and the caption colour depend on these states.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      ::InvalidateRect(hwnd(), nullptr, FALSE);
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd(), &paint);
      if (dc) Paint(dc, wingui::GetClientRect(hwnd()));
      ::EndPaint(hwnd(), &paint);
      return true;
    }
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_KEYUP:
      if (wparam != VK_RETURN && wparam != VK_SPACE) break;
      Choose();
      return true;
    // The button's own procedure does not get this release, so the capture has to be given up here
    // even when disabled.
    case WM_LBUTTONUP:
      if (::IsWindowEnabled(hwnd()))
        Choose();
      else if (::GetCapture() == hwnd())
        ::ReleaseCapture();
      return true;
    default:
      break;
  }
  return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
}

void ColorButton::Paint(HDC target, const RECT& client) {
  ui::MemoryDC buffer(target, client, true);
  HDC dc = buffer.dc() ? buffer.dc() : target;
  theme::ColorTheme* theme = theme::GetColorTheme();
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const std::wstring caption = wingui::GetText(hwnd());
  RECT extent{};
  ui::MeasureText(dc, theme::GetDialogFont(), caption, extent);
  const int captionWidth = extent.right - extent.left;

  ui::FillSolidRect(dc, client, theme->ClientBackColor());
  const int state = ::IsWindowEnabled(hwnd()) ? theme::kStateNormal : theme::kStateDisabled;
  const COLORREF text = theme->GetButtonColors(state).Text;
  ui::DrawColoredText(dc, caption, CaptionRect(width, height, captionWidth), theme::GetDialogFont(),
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, text, theme::kNoColor);
  RECT swatch = SwatchRect(width, height, captionWidth);
  ui::FillSolidRect(dc, swatch, color_);
  // Drawn after the fill because DrawFocusRect inverts the pixels already there.
  if (::GetFocus() == hwnd()) {
    ::InflateRect(&swatch, -2, -2);
    ::DrawFocusRect(dc, &swatch);
  }
}

}  // namespace windows
