/*
 * Paints push buttons, check boxes and group boxes in the current theme's colours by subclassing
 * the control and answering its WM_PAINT. ButtonProc receives the messages, and Paint picks a
 * painter from the button's type bits. Check boxes and push buttons get their colours through
 * StateFor, which combines the live BM_GETSTATE flags with the hover flag in the HoverRecord that
 * travels as subclass data. Messages that can change the look go through the default handling
 * first and then invalidate the button, which leads back to WM_PAINT.
 */
#include "ui/skin/button_skin.h"

#include <string>

#include "platform/gui/comctl_subclass.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/icon_draw.h"
#include "ui/draw/memory_dc.h"
#include "ui/skin/hover_skin.h"
#include "ui/skin/skin_common.h"
#include "ui/skin/skin_records.h"
#include "ui/skin/themed_frame.h"
#include "ui/theme/color_theme.h"

namespace skin {
namespace {

using theme::kNoColor;

LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

HoverRecord* RecordOf(HWND button) { return HoverRecordOf(button, ButtonProc); }

LONG_PTR StyleOf(HWND window) { return ::GetWindowLongPtrW(window, GWL_STYLE); }

// BS_ICON rules out the check box look first, so a check box with that style goes to
// PaintPushButton and shows its icon on a button face.
bool IsCheckBoxType(LONG_PTR style) {
  if (style & BS_ICON) return false;
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return true;
    default:
      return false;
  }
}

// The tests run from strongest to weakest: disabled, pressed, hover, focused, normal. A focused
// button under the pointer can therefore report hover. A null record, as for a button without the
// skin, simply rules hover out.
int StateFor(HWND button, const HoverRecord* record) {
  const LRESULT flags = ::SendMessageW(button, BM_GETSTATE, 0, 0);
  const bool checked = (flags & BST_CHECKED) != 0;
  const bool pushed = (flags & BST_PUSHED) != 0;
  const bool focused = (flags & BST_FOCUS) != 0;
  if (!::IsWindowEnabled(button)) return theme::kStateDisabled;
  // A check box shows its check mark, not a pressed face, when checked.
  if (pushed || (checked && !IsCheckBoxType(StyleOf(button)))) return theme::kStatePressed;
  if (record && record->hoverDiffers && record->hovering) return theme::kStateHover;
  if (focused) return theme::kStateFocused;
  return theme::kStateNormal;
}

// The state's text colour, unless it would vanish into the background.
COLORREF TextColorFor(theme::ColorTheme& current, int state) {
  COLORREF text = current.GetButtonColors(state).Text;
  if (text == current.ClientBackColor()) text = current.GetButtonColors(theme::kStateNormal).Text;
  return text;
}

void DrawCheckGlyph(HDC dc, const RECT& box, const theme::IconColors& icon) {
  const COLORREF G = icon.Gleam, M = icon.Main, S = icon.Shadow, _ = kNoColor;
  const COLORREF pattern[8 * 8] = {
      _, _, _, _, _, _, _, G,  //
      _, _, _, _, _, _, G, M,  //
      _, _, _, _, _, G, M, S,  //
      G, _, _, _, G, M, S, _,  //
      M, G, _, G, M, S, _, _,  //
      S, M, G, M, S, _, _, _,  //
      _, S, M, S, _, _, _, _,  //
      _, _, S, _, _, _, _, _,  //
  };
  ui::DrawPixelPattern(dc, box, pattern, 8, 8);
}

void PaintCheckBox(HWND button, HDC dc, const RECT& client, const HoverRecord* record) {
  theme::ColorTheme& current = *theme::GetColorTheme();
  const int state = StateFor(button, record);
  const bool checked = (::SendMessageW(button, BM_GETSTATE, 0, 0) & BST_CHECKED) != 0;
  const bool focused = (::SendMessageW(button, BM_GETSTATE, 0, 0) & BST_FOCUS) != 0;
  ui::FillSolidRect(dc, client, current.ClientBackColor());
  // The box is a square as high as the control: a client area of 120 x 16 gives a 16 x 16 box, a
  // caption that starts at x = 20 and a focus rectangle that starts at x = 18.
  const int side = client.bottom - client.top;
  const RECT box = {client.left, client.top, client.left + side, client.bottom};
  const theme::ButtonColors colors = current.GetButtonColors(state);
  DrawThemedFrame(dc, box, colors, kSegmentWhole);
  if (checked) DrawCheckGlyph(dc, box, current.GetIconColors(state));

  RECT text = {box.right + 4, client.top, client.right, client.bottom};
  ui::DrawColoredText(dc, WindowTextOf(button), text, theme::GetDialogFont(),
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, TextColorFor(current, state),
                      kNoColor);
  if (focused && current.PaintClassicFocus()) {
    text.left -= 2;
    ui::DrawRectangle(dc, text);
  }
}

void DrawGroupFrame(HDC dc, const RECT& frame, const theme::ColorTheme& current) {
  // The outline gives up the last column and row so that the highlight can use them: for a frame
  // of 0, 0, 100, 50 the outer light lines run at x = 99 and y = 49, beside the outline's own.
  const RECT outline = {frame.left, frame.top, frame.right - 1, frame.bottom - 1};
  ui::FrameSolidRect(dc, outline, current.GroupBoxColor());
  const COLORREF light = current.GroupBoxHighlightColor();
  if (light == kNoColor) return;
  ui::DrawLine(dc, outline.left + 1, outline.bottom - 3, outline.left + 1, outline.top, light);
  ui::DrawLine(dc, outline.left + 1, outline.top + 1, outline.right - 1, outline.top + 1, light);
  ui::DrawLine(dc, outline.left, outline.bottom, outline.right + 1, outline.bottom, light);
  ui::DrawLine(dc, outline.right, outline.top, outline.right, outline.bottom, light);
}

// Draws straight into the paint DC and fills nothing but the label's background, so the area
// inside the frame keeps whatever is there already.
void PaintGroupBox(HWND button, HDC dc, const RECT& client) {
  theme::ColorTheme& current = *theme::GetColorTheme();
  platform::SelectObjectScope font(dc, theme::GetDialogFont());
  SIZE zero = {};
  ::GetTextExtentPoint32W(dc, L"0", 1, &zero);
  RECT frame = client;
  // Half a digit's height down puts the top line through the middle of the label; a 16 pixel digit
  // moves it by 8.
  frame.top += zero.cy / 2;
  DrawGroupFrame(dc, frame, current);

  const std::wstring text = WindowTextOf(button);
  if (text.empty()) return;
  const std::wstring label = L" " + text + L" ";
  RECT labelRect = {client.left + 8, client.top, client.right, client.bottom};
  // Opaque text in the client back colour wipes out the piece of the frame line behind the label,
  // and the blanks added on both sides widen that gap.
  const int oldMode = ::SetBkMode(dc, OPAQUE);
  const COLORREF oldBack = ::SetBkColor(dc, current.ClientBackColor());
  const COLORREF oldText = ::SetTextColor(dc, current.GetButtonColors(theme::kStateNormal).Text);
  ::DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &labelRect,
              DT_SINGLELINE | DT_END_ELLIPSIS);
  ::SetTextColor(dc, oldText);
  ::SetBkColor(dc, oldBack);
  ::SetBkMode(dc, oldMode);
}

void PaintPushButton(HWND button, HDC dc, const RECT& client, const HoverRecord* record) {
  theme::ColorTheme& current = *theme::GetColorTheme();
  const LONG_PTR style = StyleOf(button);
  const LRESULT flags = ::SendMessageW(button, BM_GETSTATE, 0, 0);
  const int state = StateFor(button, record);
  const theme::ButtonColors colors = current.GetButtonColors(state);
  if (style & BS_FLAT) {
    const bool transparent = (::GetWindowLongPtrW(button, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0;
    ui::FillSolidRect(dc, client,
                      transparent ? current.GetEditColors(theme::kStateNormal).Back()
                                  : current.ClientBackColor());
    // Unlike StateFor, this ignores hoverDiffers: a flat button has no frame at rest, so the
    // frame's appearance is itself the hover sign, even where the colours are the same.
    const bool hovering = record && record->hovering;
    if ((flags & (BST_CHECKED | BST_PUSHED)) || hovering)
      DrawThemedFrame(dc, client, colors, kSegmentWhole);
  } else {
    ui::FillSolidRect(dc, client, current.ClientBackColor());
    DrawThemedFrame(dc, client, colors, kSegmentWhole);
  }

  auto icon = reinterpret_cast<HICON>(::SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
  if (icon) {
    ui::DrawSmallIcon(dc, icon, client, state != theme::kStateDisabled);
  } else {
    ui::DrawColoredText(dc, WindowTextOf(button), client, theme::GetDialogFont(),
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                        TextColorFor(current, state), kNoColor);
  }
  if ((flags & BST_FOCUS) && current.PaintClassicFocus()) {
    RECT focus = client;
    ::InflateRect(&focus, -3, -3);
    ui::DrawRectangle(dc, focus);
  }
}

void Paint(HWND button, const HoverRecord* record) {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(button, &paint);
  if (!dc) return;
  RECT client;
  ::GetClientRect(button, &client);
  const LONG_PTR style = StyleOf(button);
  if ((style & BS_TYPEMASK) == BS_GROUPBOX) {
    PaintGroupBox(button, dc, client);
  } else if (client.right > client.left && client.bottom > client.top) {
    // A null memory DC means painting directly into dc instead. The buffer is confined to this
    // block so that it is gone before EndPaint gives dc up.
    ui::MemoryDC memory(dc, client, true);
    HDC target = memory.dc() ? memory.dc() : dc;
    if (IsCheckBoxType(style)) {
      PaintCheckBox(button, target, client, record);
    } else {
      PaintPushButton(button, target, client, record);
    }
  }
  ::EndPaint(button, &paint);
}

// Lists messages that change what the painters read or whose default handling may draw the stock
// face outside WM_PAINT.
bool RepaintsAtOnce(UINT msg) {
  switch (msg) {
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_WINDOWPOSCHANGED:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_CLICK:
    case BM_SETIMAGE:
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK ButtonProc(HWND button, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                            DWORD_PTR data) {
  auto* record = reinterpret_cast<HoverRecord*>(data);
  switch (msg) {
    case WM_NCDESTROY:
      // The skin comes off before the message goes on, and record must not be touched after this
      // call.
      RemoveButtonSkin(button);
      return wingui::comctl::DefSubclassProc(button, msg, wparam, lparam);
    case WM_PAINT:
      Paint(button, record);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased; the check box and push button painters cover the whole
      // client area themselves, so erasing first would only flicker.
      return 1;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
      TrackHover(button, msg, *record);
      break;
    default:
      if (RepaintsAtOnce(msg)) {
        LRESULT result = DefaultWithoutPainting(button, msg, wparam, lparam);
        // BM_CLICK notifies the parent, which may destroy the button in response, hence the check
        // before the handle is used again.
        if (::IsWindow(button)) ::InvalidateRect(button, nullptr, FALSE);
        return result;
      }
      break;
  }
  return wingui::comctl::DefSubclassProc(button, msg, wparam, lparam);
}

}  // namespace

bool InstallButtonSkin(HWND button) { return InstallHoverSkin(button, ButtonProc); }

void RemoveButtonSkin(HWND button) { RemoveHoverSkin(button, ButtonProc); }

bool HasButtonSkin(HWND button) { return RecordOf(button) != nullptr; }

int ButtonPaintState(HWND button) { return StateFor(button, RecordOf(button)); }

}  // namespace skin
