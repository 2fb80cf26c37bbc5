/*
 * Draws themed borders around edit-like controls and sends theme colours to those that store their
 * own. InstallEditSkin creates an EditRecord, sends the colours once and subclasses the control
 * with EditProc, which paints the border on WM_NCPAINT in the colours that StateFor selects. Later
 * focus and hover changes redraw the border without sending the colours again. The record belongs
 * to the subclass and is deleted in RemoveEditSkin or on WM_NCDESTROY, whichever comes first.
 */
#include "ui/skin/edit_skin.h"

#include <commctrl.h>
#include <richedit.h>

#include "platform/gui/comctl_subclass.h"
#include "ui/draw/draw_util.h"
#include "ui/skin/skin_common.h"
#include "ui/skin/skin_records.h"
#include "ui/theme/color_theme.h"

namespace skin {
namespace {

using theme::kNoColor;

LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

EditRecord* RecordOf(HWND control) {
  DWORD_PTR data = 0;
  if (!wingui::comctl::GetWindowSubclass(control, EditProc, kSkinSubclassId, &data)) return nullptr;
  return reinterpret_cast<EditRecord*>(data);
}

// Hover outranks focus, and there is no pressed state here. A null record, for a control without
// the skin, rules hover out.
int StateFor(HWND control, const EditRecord* record) {
  if (!::IsWindowEnabled(control)) return theme::kStateDisabled;
  if (record && record->hoverDiffers && record->hovering) return theme::kStateHover;
  if (::GetFocus() == control) return theme::kStateFocused;
  return theme::kStateNormal;
}

void SetOwnColors(HWND control, int kind, COLORREF text, COLORREF back) {
  switch (kind) {
    case kEditListView:
      ::SendMessageW(control, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(back));
      ::SendMessageW(control, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(back));
      ::SendMessageW(control, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
      break;
    case kEditTreeView:
      ::SendMessageW(control, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(back));
      ::SendMessageW(control, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
      break;
    case kEditRichEdit: {
      // The zeroed dwEffects matters: with CFM_COLOR in the mask it clears the automatic colour,
      // which would otherwise override crTextColor.
      CHARFORMAT2W format = {};
      format.cbSize = sizeof(format);
      format.dwMask = CFM_COLOR;
      format.crTextColor = text;
      ::SendMessageW(control, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
      ::SendMessageW(control, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(back));
      break;
    }
    // Nothing to send: edit fields and list boxes ask their parent through the WM_CTLCOLOR
    // messages instead.
    default:
      break;
  }
}

void SetSystemColors(HWND control, int kind) {
  SetOwnColors(control, kind, theme::SystemColor(COLOR_WINDOWTEXT),
               theme::SystemColor(COLOR_WINDOW));
}

void PaintBorder(HWND control, const EditRecord* record) {
  RECT window;
  ::GetWindowRect(control, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  RECT client;
  ::GetClientRect(control, &client);
  ::MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
  ::OffsetRect(&client, -window.left, -window.top);
  // A border needs non-client room in both directions. Without it the client area reaches the
  // window's edge and the lines would run over the content.
  const bool vertical = client.top > 0 || client.bottom < h;
  const bool horizontal = client.left > 0 || client.right < w;
  if (!vertical || !horizontal) return;

  HDC dc = ::GetWindowDC(control);
  if (!dc) return;
  const theme::ColorTheme& current = *theme::GetColorTheme();
  const theme::EditColors& c = current.GetEditColors(StateFor(control, record));
  const RECT all = {0, 0, w, h};
  // Equal shadows that are both set mean a plain double frame, Border outside and ShadowTop
  // inside. Otherwise the outermost ring takes the client back colour, with any bottom shadow
  // fading into it, and Border moves one pixel in from the left, right and bottom.
  if (c.ShadowTop != c.ShadowBottom || c.ShadowTop == kNoColor) {
    ui::FrameSolidRect(dc, all, current.ClientBackColor());
    if (c.ShadowBottom != kNoColor) {
      // The side gradient covers the lowest 6 rows, or half of a low control: a height of 20 gives
      // 6, a height of 8 gives 4.
      const int m = h / 2 < 6 ? h / 2 : 6;
      ui::GradientFillRect(dc, RECT{0, h - m, 1, h}, current.ClientBackColor(), c.ShadowBottom,
                           false);
      ui::GradientFillRect(dc, RECT{w - 1, h - m, w, h}, current.ClientBackColor(), c.ShadowBottom,
                           false);
      ui::DrawLine(dc, 0, h - 1, w, h - 1, c.ShadowBottom);
    }
    ui::FrameSolidRect(dc, RECT{1, 0, w - 1, h - 1}, c.Border);
    ui::DrawLine(dc, 2, 1, w - 2, 1, c.ShadowTop != kNoColor ? c.ShadowTop : c.Back());
  } else {
    ui::FrameSolidRect(dc, all, c.Border);
    ui::FrameSolidRect(dc, RECT{1, 1, w - 1, h - 1}, c.ShadowTop);
  }
  ::ReleaseDC(control, dc);
}

LRESULT CALLBACK EditProc(HWND control, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                          DWORD_PTR data) {
  auto* record = reinterpret_cast<EditRecord*>(data);
  switch (msg) {
    case WM_NCDESTROY:
      // A control that is going needs no colours back.
      wingui::comctl::RemoveWindowSubclass(control, EditProc, kSkinSubclassId);
      // The subclass is gone by now, so no later message can reach the record.
      delete record;
      return wingui::comctl::DefSubclassProc(control, msg, wparam, lparam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      RedrawFrame(control);
      break;
    case WM_NCPAINT: {
      const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
      // Scroll bars are non-client parts too, and the default handling has to draw them before the
      // border goes on top. Without scroll bars it is skipped altogether.
      if (style & (WS_HSCROLL | WS_VSCROLL))
        wingui::comctl::DefSubclassProc(control, msg, wparam, lparam);
      PaintBorder(control, record);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Only the first move after entering redraws and asks for WM_MOUSELEAVE, which clears the
      // flag again.
      if (record->hoverDiffers && !record->hovering) {
        record->hovering = true;
        RedrawFrame(control);
        ui::TrackMouseLeave(control, false);
      }
      break;
    case WM_MOUSELEAVE:
      record->hovering = false;
      RedrawFrame(control);
      return 0;
  }
  return wingui::comctl::DefSubclassProc(control, msg, wparam, lparam);
}

bool EditGroupsDiffer(const theme::EditColors& a, const theme::EditColors& b) {
  return a.ShadowTop != b.ShadowTop || a.Border != b.Border || a.ShadowBottom != b.ShadowBottom ||
         a.Text != b.Text || a.Back() != b.Back();
}

}  // namespace

int EditKindOfClass(HWND control) {
  const std::wstring name = ClassNameOf(control);
  if (ClassNameIs(name, L"SysListView32")) return kEditListView;
  if (ClassNameIs(name, L"SysTreeView32")) return kEditTreeView;
  if (ClassNameIs(name, L"RICHEDIT50W") || ClassNameIs(name, L"RichEdit20W")) return kEditRichEdit;
  for (const wchar_t* plain :
       {L"Edit", L"ListBox", L"msctls_hotkey32", L"Verbalynx_HotKeyControl"}) {
    if (ClassNameIs(name, plain)) return kEditPlain;
  }
  return -1;
}

bool InstallEditSkin(HWND control, int kind) {
  // Clearing an earlier skin first frees its record; SetWindowSubclass with the same procedure and
  // id would just overwrite the pointer to it.
  RemoveEditSkin(control);
  const theme::ColorTheme& current = *theme::GetColorTheme();
  auto* record = new EditRecord;
  record->kind = kind;
  record->hoverDiffers = EditGroupsDiffer(current.GetEditColors(theme::kStateHover),
                                          current.GetEditColors(theme::kStateNormal));
  const theme::EditColors& colors = current.GetEditColors(StateFor(control, record));
  SetOwnColors(control, kind, colors.Text, colors.Back());
  if (!wingui::comctl::SetWindowSubclass(control, EditProc, kSkinSubclassId,
                                         reinterpret_cast<DWORD_PTR>(record))) {
    // The colours were sent already, so a failed subclass has to take them back.
    SetSystemColors(control, kind);
    delete record;
    return false;
  }
  return true;
}

void RemoveEditSkin(HWND control) {
  EditRecord* record = RecordOf(control);
  // Doing nothing on a control without the skin lets InstallEditSkin call this unconditionally.
  if (!record) return;
  SetSystemColors(control, record->kind);
  wingui::comctl::RemoveWindowSubclass(control, EditProc, kSkinSubclassId);
  delete record;
}

bool HasEditSkin(HWND control) { return RecordOf(control) != nullptr; }

int EditPaintState(HWND control) { return StateFor(control, RecordOf(control)); }

}  // namespace skin
