/*
 * Replaces the painting of combo boxes with a themed button face, an arrow and the selected item's
 * text or icon. ComboProc hands WM_PAINT to PaintFace, which takes its colours from StateFor and,
 * for a combo inside a ComboBoxEx32, asks the owner for the edit field, the item text and the
 * image list. Hover is kept in the HoverRecord passed as subclass data, while focus, drop-down and
 * enabled state are read live from the window. Messages that change the text, selection or focus
 * run without painting, and the control is redrawn afterwards.
 */
#include "ui/skin/combo_skin.h"

#include <commctrl.h>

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

LRESULT CALLBACK ComboProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

HoverRecord* RecordOf(HWND combo) { return HoverRecordOf(combo, ComboProc); }

// An editable combo keeps the keyboard focus in its child edit field, so a focused child counts
// too.
bool HasFocus(HWND combo) {
  HWND focus = ::GetFocus();
  return focus && (focus == combo || ::IsChild(combo, focus));
}

// The first match wins: disabled, list open, hover, focused, normal. An open list shows the
// pressed face even while the pointer is over the combo.
int StateFor(HWND combo, const HoverRecord* record) {
  if (!::IsWindowEnabled(combo)) return theme::kStateDisabled;
  if (::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) return theme::kStatePressed;
  if (record && record->hoverDiffers && record->hovering) return theme::kStateHover;
  if (HasFocus(combo)) return theme::kStateFocused;
  return theme::kStateNormal;
}

// The extended combo that holds this combo, or null.
HWND OwningComboEx(HWND combo) {
  HWND parent = ::GetParent(combo);
  if (!parent || !ClassNameIs(ClassNameOf(parent), L"ComboBoxEx32")) return nullptr;
  // A ComboBoxEx32 parent is not enough; the combo must be the very one that the parent reports as
  // its own, because PaintFace goes on to show the parent's selection.
  if (reinterpret_cast<HWND>(::SendMessageW(parent, CBEM_GETCOMBOCONTROL, 0, 0)) != combo)
    return nullptr;
  return parent;
}

std::wstring SelectedExText(HWND comboEx) {
  const LRESULT selected = ::SendMessageW(comboEx, CB_GETCURSEL, 0, 0);
  // Without a selection CB_GETCURSEL gives CB_ERR, which is -1, and the window text stands in.
  if (selected < 0) return WindowTextOf(comboEx);
  wchar_t buffer[260] = {};
  COMBOBOXEXITEMW item = {};
  item.mask = CBEIF_TEXT;
  item.iItem = selected;
  item.pszText = buffer;
  item.cchTextMax = 260;
  if (!::SendMessageW(comboEx, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
  return buffer;
}

void DrawArrow(HDC dc, const RECT& button, bool dropDownList, const theme::IconColors& icon) {
  const COLORREF G = icon.Gleam, M = icon.Main, S = icon.Shadow, _ = kNoColor;
  // A list that only drops down shows arrows up and down; one that can be
  // typed into shows only the down arrow.
  static_assert(sizeof(COLORREF) == 4);
  const COLORREF list[5 * 9] = {
      _, _, G, _, _,  //
      _, G, M, G, _,  //
      G, M, M, M, G,  //
      S, S, S, S, S,  //
      _, _, _, _, _,  //
      G, G, G, G, G,  //
      S, M, M, M, S,  //
      _, S, M, S, _,  //
      _, _, S, _, _,  //
  };
  const COLORREF down[5 * 4] = {
      G, G, G, G, G,  //
      S, M, M, M, S,  //
      _, S, M, S, _,  //
      _, _, S, _, _,  //
  };
  if (dropDownList) {
    ui::DrawPixelPattern(dc, button, list, 5, 9);
  } else {
    ui::DrawPixelPattern(dc, button, down, 5, 4);
  }
}

// The selected item's icon in a square at the text start; the square's right
// edge, or the offset itself without an icon.
int DrawSelectedIcon(HDC dc, HWND comboEx, const RECT& item, int offset, bool enabled) {
  const LRESULT selected = ::SendMessageW(comboEx, CB_GETCURSEL, 0, 0);
  if (selected < 0) return offset;
  COMBOBOXEXITEMW entry = {};
  entry.mask = CBEIF_IMAGE;
  entry.iItem = selected;
  if (!::SendMessageW(comboEx, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&entry))) return offset;
  auto images = reinterpret_cast<HIMAGELIST>(::SendMessageW(comboEx, CBEM_GETIMAGELIST, 0, 0));
  if (!images || entry.iImage < 0) return offset;
  // ImageList_GetIcon makes a new icon that belongs to the caller, hence DestroyIcon after
  // drawing.
  HICON icon = ::ImageList_GetIcon(images, entry.iImage, ILD_NORMAL);
  if (!icon) return offset;
  int width = 0, height = 0;
  ::ImageList_GetIconSize(images, &width, &height);
  const int left = item.left + offset;
  const RECT square = {left, item.top, left + (item.bottom - item.top), item.bottom};
  ui::DrawIconScaled(dc, icon, SIZE{width, height}, square, enabled);
  ::DestroyIcon(icon);
  return square.right;
}

void PaintFace(HWND combo, HDC dc, const HoverRecord* record) {
  RECT client;
  ::GetClientRect(combo, &client);
  if (client.right <= client.left || client.bottom <= client.top) return;
  HWND comboEx = OwningComboEx(combo);
  HWND edit = comboEx ? reinterpret_cast<HWND>(::SendMessageW(comboEx, CBEM_GETEDITCONTROL, 0, 0))
                      : nullptr;
  theme::ColorTheme& current = *theme::GetColorTheme();
  const int state = StateFor(combo, record);
  const theme::ButtonColors colors = current.GetButtonColors(state);

  if (edit) {
    RECT editRect;
    ::GetWindowRect(edit, &editRect);
    ::MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&editRect), 2);
    // The platform paints the edit field's area through a clip of just that rectangle. The clip
    // must be restored before the same rectangle is excluded, or nothing would be left to draw in;
    // the exclusion then keeps the themed face off the edit field.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, editRect.left, editRect.top, editRect.right, editRect.bottom);
    wingui::comctl::DefSubclassProc(combo, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    ::RestoreDC(dc, saved);
    ::ExcludeClipRect(dc, editRect.left, editRect.top, editRect.right, editRect.bottom);
  }

  ui::MemoryDC memory(dc, client, true);
  HDC target = memory.dc() ? memory.dc() : dc;
  ui::FillSolidRect(target, client, current.ClientBackColor());
  DrawThemedFrame(target, client, colors, kSegmentWhole);

  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  // On failure only the face and its frame appear, since the arrow and the text take their places
  // from this structure.
  if (!::GetComboBoxInfo(combo, &info)) return;
  // CBS_DROPDOWNLIST is 3 and shares a bit with CBS_DROPDOWN, which is 2, so the whole value is
  // compared: 2 & 3 gives 2, and an editable combo is not mistaken for a list.
  const bool dropDownList =
      (::GetWindowLongPtrW(combo, GWL_STYLE) & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
  DrawArrow(target, info.rcButton, dropDownList, current.GetIconColors(state));

  // With a 2 pixel edge the content starts 6 pixels into the item area, but only 2 when an
  // extended combo has an edit field.
  int offset = ::GetSystemMetrics(SM_CXEDGE) + (edit ? 0 : 4);
  if (comboEx)
    offset = DrawSelectedIcon(target, comboEx, info.rcItem, offset, state != theme::kStateDisabled);
  if (edit) return;

  const std::wstring text = comboEx ? SelectedExText(comboEx) : WindowTextOf(combo);
  RECT textRect = {info.rcItem.left + offset, info.rcItem.top, info.rcItem.right,
                   info.rcItem.bottom};
  if (!text.empty()) {
    COLORREF color = colors.Text;
    // The language combo marks its automatic entry this way.
    if (state != theme::kStateDisabled && ::GetWindowLongPtrW(combo, GWLP_USERDATA) == 1) {
      // The marked entry takes a shade of the face instead of the text colour: BackBottom moved by
      // 48, down on a light face and up on a dark one.
      color = theme::IsLightColor(colors.BackTop) ? theme::AdjustLuminance(colors.BackBottom, -48)
                                                  : theme::AdjustLuminance(colors.BackBottom, 48);
    }
    ui::DrawColoredText(target, text, textRect, theme::GetDialogFont(),
                        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, color, kNoColor);
  }
  if (HasFocus(combo) && current.PaintClassicFocus()) {
    textRect.left -= 2;
    ui::DrawRectangle(target, textRect);
  }
}

LRESULT CALLBACK ComboProc(HWND combo, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR data) {
  auto* record = reinterpret_cast<HoverRecord*>(data);
  switch (msg) {
    case WM_NCDESTROY:
      // record must not be used past this point; the message itself still goes on to the default
      // procedure below.
      RemoveComboSkin(combo);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SETTEXT:
    case WM_COMMAND:
    case CB_SETCURSEL: {
      // The default handling may notify the parent, which could destroy the combo, so the handle
      // is tested before the redraw.
      LRESULT result = DefaultWithoutPainting(combo, msg, wparam, lparam);
      if (::IsWindow(combo)) RedrawFrame(combo);
      return result;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(combo, &paint);
      if (dc) {
        PaintFace(combo, dc, record);
        ::EndPaint(combo, &paint);
      }
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      TrackHover(combo, msg, *record);
      break;
    case WM_MOUSELEAVE:
      TrackHover(combo, msg, *record);
      return 0;
  }
  return wingui::comctl::DefSubclassProc(combo, msg, wparam, lparam);
}

}  // namespace

bool InstallComboSkin(HWND combo) { return InstallHoverSkin(combo, ComboProc); }

void RemoveComboSkin(HWND combo) { RemoveHoverSkin(combo, ComboProc); }

bool HasComboSkin(HWND combo) { return RecordOf(combo) != nullptr; }

int ComboPaintState(HWND combo) { return StateFor(combo, RecordOf(combo)); }

}  // namespace skin
