/*
 * Draws etched statics as two adjoining lines in theme colours and makes links take the control's
 * text colour. The two subclasses carry no data, so their presence on the window is the only state
 * kept here, and each install removes an earlier one first. The etched procedure replaces the
 * painting outright, while the link procedure lets the control do its work and only corrects the
 * state of its links. Both detach themselves when the window is destroyed.
 */
#include "ui/skin/static_skin.h"

#include <commctrl.h>

#include "platform/gui/comctl_subclass.h"
#include "ui/draw/draw_util.h"
#include "ui/skin/skin_records.h"
#include "ui/theme/color_theme.h"

namespace skin {
namespace {

// The line goes over the whole window: etched statics are all edge and no
// client area, so a paint clipped to the client would never show.
void PaintEtchedLine(HWND etched) {
  HDC dc = ::GetWindowDC(etched);
  if (!dc) return;
  const theme::ColorTheme& current = *theme::GetColorTheme();
  RECT window;
  ::GetWindowRect(etched, &window);
  const int width = window.right - window.left;
  COLORREF light = current.GroupBoxHighlightColor();
  // A theme without a highlight colour gets the client background instead, so the second line
  // blends into a client area of that colour.
  if (light == theme::kNoColor) light = current.ClientBackColor();
  // One line whatever the etched type.
  ui::DrawLine(dc, 0, 0, width, 0, current.GroupBoxColor());
  ui::DrawLine(dc, 0, 1, width, 1, light);
  ::ReleaseDC(etched, dc);
}

LRESULT CALLBACK EtchedProc(HWND etched, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                            DWORD_PTR) {
  switch (msg) {
    case WM_NCDESTROY:
      wingui::comctl::RemoveWindowSubclass(etched, EtchedProc, kSkinSubclassId);
      break;
    case WM_ERASEBKGND:
      // Reports the background as erased, which keeps the default fill from running before the
      // line is drawn.
      return 1;
    case WM_NCPAINT:
      PaintEtchedLine(etched);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // This pair only validates the update region; without it WM_PAINT would keep coming. The
      // line itself is drawn through the window DC.
      if (::BeginPaint(etched, &paint)) ::EndPaint(etched, &paint);
      PaintEtchedLine(etched);
      return 0;
    }
  }
  return wingui::comctl::DefSubclassProc(etched, msg, wparam, lparam);
}

// With LIS_DEFAULTCOLORS links 0 and 1 take the control's text colour
// instead of the link colours.
void SetLinkColorState(HWND link, UINT state) {
  for (int index = 0; index < 2; ++index) {
    LITEM item = {};
    item.mask = LIF_ITEMINDEX | LIF_STATE;
    item.iLink = index;
    item.state = state;
    // Limits the change to this one bit: a state of 0 clears it, and other states such as visited
    // stay as they are.
    item.stateMask = LIS_DEFAULTCOLORS;
    ::SendMessageW(link, LM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
  }
}

LRESULT CALLBACK LinkProc(HWND link, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (msg == WM_NCDESTROY) {
    wingui::comctl::RemoveWindowSubclass(link, LinkProc, kSkinSubclassId);
    return wingui::comctl::DefSubclassProc(link, msg, wparam, lparam);
  }
  LRESULT result = wingui::comctl::DefSubclassProc(link, msg, wparam, lparam);
  // New text makes new links, which start with the link colours again.
  if (msg == WM_SETTEXT) SetLinkColorState(link, LIS_DEFAULTCOLORS);
  return result;
}

bool Has(HWND window, SUBCLASSPROC proc) {
  DWORD_PTR data = 0;
  return wingui::comctl::GetWindowSubclass(window, proc, kSkinSubclassId, &data);
}

}  // namespace

bool InstallEtchedSkin(HWND etched) {
  RemoveEtchedSkin(etched);
  return wingui::comctl::SetWindowSubclass(etched, EtchedProc, kSkinSubclassId, 0);
}

void RemoveEtchedSkin(HWND etched) {
  if (Has(etched, EtchedProc))
    wingui::comctl::RemoveWindowSubclass(etched, EtchedProc, kSkinSubclassId);
}

bool HasEtchedSkin(HWND etched) { return Has(etched, EtchedProc); }

bool InstallLinkSkin(HWND link) {
  RemoveLinkSkin(link);
  if (!wingui::comctl::SetWindowSubclass(link, LinkProc, kSkinSubclassId, 0)) return false;
  SetLinkColorState(link, LIS_DEFAULTCOLORS);
  return true;
}

void RemoveLinkSkin(HWND link) {
  // The link states are reset only when the skin was there, so a link that was never skinned keeps
  // the colours it had.
  if (!Has(link, LinkProc)) return;
  wingui::comctl::RemoveWindowSubclass(link, LinkProc, kSkinSubclassId);
  SetLinkColorState(link, 0);
}

bool HasLinkSkin(HWND link) { return Has(link, LinkProc); }

}  // namespace skin
