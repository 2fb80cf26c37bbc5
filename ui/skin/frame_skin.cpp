/*
 * Replaces a window's caption, border and caption buttons with themed ones and answers the colour
 * requests of its child controls. Messages go through SkinFrameProc, which sets handled when its
 * result is final; FrameProc passes the rest to the default procedure. The FrameRecord carries the
 * shared state: slot 0 holds the activation state that colours the frame, the other slots hold the
 * buttons' looks, and pressedHit remembers a press from NcButtonDown until ButtonUp can turn it
 * into a system command. CaptionButtonRect is the one source of button positions, so drawing, hit
 * testing and tracking agree.
 */
#include "ui/skin/frame_skin.h"

#include <windowsx.h>

#include <string>

#include "foundation/system/gdiplus.h"
#include "platform/gui/comctl_subclass.h"
#include "ui/draw/dpi.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/memory_dc.h"
#include "ui/draw/round_rect.h"
#include "ui/skin/skin_common.h"
#include "ui/theme/color_theme.h"

namespace skin {
namespace {

using theme::kNoColor;

// Non-client painting messages that the platform sends without documenting
// them; left alone they paint the platform's caption over ours.
constexpr UINT kUndocumentedNcPaint1 = 0x00AE;
constexpr UINT kUndocumentedNcPaint2 = 0x00AF;

LONG_PTR StyleOf(HWND window) { return ::GetWindowLongPtrW(window, GWL_STYLE); }
LONG_PTR ExStyleOf(HWND window) { return ::GetWindowLongPtrW(window, GWL_EXSTYLE); }

bool WindowStyleOn() { return theme::GetColorTheme()->EnableWindowStyle(); }

// Gives the starting state at installation only; afterwards WM_NCACTIVATE keeps it current.
// kStateDisabled stands for an inactive window here.
int BaseState(HWND window) {
  return ::GetForegroundWindow() == window ? theme::kStateNormal : theme::kStateDisabled;
}

// The state the buttons fall back to: the frame's activation state, kept in
// slot 0, which is never drawn.
int& BaseOf(FrameRecord& record) { return record.states[0]; }

SIZE BorderSize(HWND window) {
  if (StyleOf(window) & WS_THICKFRAME)
    return {::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME)};
  return {::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME)};
}

// Moves the window rectangle to the origin, the coordinate system of GetWindowDC, so right and
// bottom are also the width and height.
RECT WindowBox(HWND window) {
  RECT rect;
  ::GetWindowRect(window, &rect);
  ::OffsetRect(&rect, -rect.left, -rect.top);
  return rect;
}

bool HasSlot(HWND window, int slot) {
  const LONG_PTR style = StyleOf(window);
  // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so the full mask is compared; a window with
  // only a border has no buttons.
  if ((style & WS_CAPTION) != WS_CAPTION) return false;
  const LONG_PTR exStyle = ExStyleOf(window);
  const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
  if (slot == kSlotClose) {
    if (style & WS_SYSMENU) return true;
    return tool && (exStyle & WS_EX_LAYERED);
  }
  // Both box styles are required: a window with just one of them gets neither button.
  return !tool && (style & WS_MINIMIZEBOX) && (style & WS_MAXIMIZEBOX);
}

int SlotOfHit(WPARAM hit) {
  switch (hit) {
    case HTMINBUTTON:
      return kSlotMinimize;
    case HTMAXBUTTON:
      return kSlotMaximize;
    case HTCLOSE:
      return kSlotClose;
    default:
      return 0;
  }
}

// The caption button under a point in screen coordinates, tested in the
// order close, maximize, minimize; 0 for none.
int SlotAt(HWND window, POINT screen) {
  RECT windowRect;
  ::GetWindowRect(window, &windowRect);
  const POINT local = {screen.x - windowRect.left, screen.y - windowRect.top};
  // Neighbouring rectangles share a column of pixels, and the earlier slot in this list wins it. A
  // slot that the window lacks has an empty rectangle, which contains no point.
  for (int slot : {kSlotClose, kSlotMaximize, kSlotMinimize}) {
    const RECT button = CaptionButtonRect(window, slot);
    if (::PtInRect(&button, local)) return slot;
  }
  return 0;
}

bool PrimaryButtonDown() {
  // GetAsyncKeyState reports the physical buttons, so swapped buttons have to be mapped by hand.
  // The top bit says that the key is down now.
  const int key = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  return (::GetAsyncKeyState(key) & 0x8000) != 0;
}

// Returns whether anything changed.
bool ResetSlots(FrameRecord& record) {
  bool changed = false;
  for (int slot = kSlotMinimize; slot < kCaptionSlots; ++slot) {
    if (record.states[slot] != BaseOf(record)) {
      record.states[slot] = BaseOf(record);
      changed = true;
    }
  }
  return changed;
}

void DrawMinimizeGlyph(HDC dc, const RECT& rect, const theme::WindowButtonColors& c) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Places the three rows near the foot of the button. In a 23 x 18 button k is 4 and m is 7, so
  // the rows lie 7, 6 and 5 pixels above the bottom edge and run from left + 7 to right - 7.
  const int k = (height - 9) / 2, m = width / 2 - 4;
  const COLORREF rows[3] = {c.Gleam, c.Main, c.Shadow};
  for (int i = 0; i < 3; ++i) {
    if (rows[i] == kNoColor) continue;
    const int y = rect.bottom - k - 3 + i;
    ui::DrawLine(dc, rect.left + m, y, rect.right - m, y, rows[i]);
  }
}

void DrawGlyph(HDC dc, const RECT& rect, int slot, bool maximized,
               const theme::WindowButtonColors& c) {
  if (slot == kSlotMinimize) {
    DrawMinimizeGlyph(dc, rect, c);
    return;
  }
  const COLORREF G = c.Gleam, M = c.Main, S = c.Shadow, _ = kNoColor;
  const COLORREF close[8 * 9] = {
      G, G, _, _, _, _, G, G,  //
      M, M, G, _, _, G, M, M,  //
      S, M, M, G, G, M, M, S,  //
      _, S, M, M, M, M, S, _,  //
      _, _, M, M, M, M, _, _,  //
      _, G, M, M, M, M, G, _,  //
      G, M, M, S, S, M, M, G,  //
      M, M, S, _, _, S, M, M,  //
      S, S, _, _, _, _, S, S,  //
  };
  const COLORREF maximize[8 * 9] = {
      G, G, G, G, G, G, G, G,  //
      M, M, M, M, M, M, M, M,  //
      M, M, S, S, S, S, M, M,  //
      M, M, _, _, _, _, M, M,  //
      M, M, _, _, _, _, M, M,  //
      M, M, _, _, _, _, M, M,  //
      M, M, G, G, G, G, M, M,  //
      M, M, M, M, M, M, M, M,  //
      S, S, S, S, S, S, S, S,  //
  };
  const COLORREF restore[8 * 9] = {
      _, _, G, G, G, G, G, G,  //
      _, _, S, S, S, S, S, M,  //
      G, G, G, G, G, G, _, M,  //
      M, M, M, M, M, M, _, M,  //
      M, M, S, S, M, M, _, M,  //
      M, M, _, _, M, M, _, M,  //
      M, M, G, G, M, M, _, S,  //
      M, M, M, M, M, M, _, _,  //
      S, S, S, S, S, S, _, _,  //
  };
  const COLORREF* pattern = slot == kSlotClose ? close : (maximized ? restore : maximize);
  ui::DrawPixelPattern(dc, rect, pattern, 8, 9);
}

void DrawCaptionButtons(HWND window, HDC dc, const FrameRecord& record) {
  const theme::ColorTheme& current = *theme::GetColorTheme();
  const theme::WindowColors& frame = current.GetWindowColors(record.states[0]);
  const bool maximized = ::IsZoomed(window) != FALSE;
  for (int slot = kSlotMinimize; slot < kCaptionSlots; ++slot) {
    if (!HasSlot(window, slot)) continue;
    const RECT rect = CaptionButtonRect(window, slot);
    const theme::WindowButtonColors& c = current.GetWindowButtonColors(record.states[slot]);
    // The button's own back colour comes first, then the caption's, then the client back colour.
    // The fill is needed because PaintButtonsOnly draws over the previous state without repainting
    // the frame.
    COLORREF back = c.Back;
    if (back == kNoColor) back = frame.Caption;
    if (back == kNoColor) back = current.ClientBackColor();
    ui::FillSolidRect(dc, rect, back);
    if (c.Border != kNoColor) ui::FrameSolidRect(dc, rect, c.Border);
    DrawGlyph(dc, rect, slot, maximized, c);
  }
}

std::wstring TextOf(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return {};
  // The extra character is room for the terminator, and the resize drops it again. A title of 4
  // characters uses a buffer of 5 and ends at 4; a failed read gives an empty string.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  length = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

// Shape 1 rounds only the top corners, shape 2 all of them, and any other value all of them more
// tightly. GDI+ must have been started before this runs, and box must begin at 0, 0 because only
// its right and bottom are read.
void DrawRoundBorder(HDC dc, const RECT& box, int shape, COLORREF color) {
  Gdiplus::Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  Gdiplus::Pen pen(Gdiplus::Color(ui::ColorRefToArgb(color)), 1.0f);
  const Gdiplus::RectF rect(0.0f, 0.0f, static_cast<float>(box.right),
                            static_cast<float>(box.bottom));
  if (shape == 1) {
    ui::StrokeRoundRect(graphics, rect, 5, pen, ui::kRoundTop);
  } else {
    ui::StrokeRoundRect(graphics, rect, shape == 2 ? 6 : 2, pen, ui::kRoundAll);
  }
}

void PaintFrameInto(HWND window, HDC dc, const FrameRecord& record) {
  const theme::ColorTheme& current = *theme::GetColorTheme();
  const theme::WindowColors& c = current.GetWindowColors(record.states[0]);
  const RECT box = WindowBox(window);
  const int w = box.right, h = box.bottom;
  ui::FillSolidRect(dc, box, c.Back != kNoColor ? c.Back : theme::SystemColor(COLOR_BTNFACE));

  const SIZE border = BorderSize(window);
  const RECT band = {border.cx, border.cy, w - border.cx,
                     border.cy + ::GetSystemMetrics(SM_CYCAPTION)};
  if (c.Caption != kNoColor) {
    ui::FillSolidRect(dc, 0, 0, w, band.bottom, c.Caption);
    if (c.BorderInner != kNoColor)
      ui::DrawLine(dc, 0, band.bottom - 1, w, band.bottom - 1, c.BorderInner);
  }

  if (!::IsZoomed(window)) {
    const int shape = current.WindowBorderRadius();
    // BorderInner has two uses: with a caption colour it is the line under the caption, without
    // one it is a second line inside the border.
    const bool inner = c.BorderInner != kNoColor && c.Caption == kNoColor;
    if (shape == 0 || shape == 3) {
      if (inner) ui::FrameSolidRect(dc, RECT{1, 1, w - 1, h - 1}, c.BorderInner);
      if (c.Border != kNoColor) ui::FrameSolidRect(dc, box, c.Border);
    } else if (inner) {
      // Rounded shapes get just the top inner line, cut 5 pixels short at both ends to stay clear
      // of the corners.
      ui::DrawLine(dc, 5, 1, w - 5, 1, c.BorderInner);
    }
    if (shape >= 1 && shape <= 3 && c.Border != kNoColor) DrawRoundBorder(dc, box, shape, c.Border);
  }

  if ((StyleOf(window) & WS_CAPTION) == WS_CAPTION) {
    auto icon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, GCLP_HICONSM));
    RECT title = band;
    title.left += 4;
    if (icon) {
      // A 22 pixel band puts the 16 pixel icon 3 pixels in from its left and top and starts the
      // title 24 pixels in; without an icon the title starts 4 pixels in.
      const int side = band.bottom - band.top;
      ::DrawIconEx(dc, band.left + (side - 16) / 2, band.top + (side - 16) / 2, icon, 16, 16, 0,
                   nullptr, DI_NORMAL);
      title.left = band.left + side + 2;
    }
    ui::DrawColoredText(dc, TextOf(window), title, theme::GetCaptionFont(),
                        DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX, c.Text,
                        kNoColor);
    // Drawn last, since the title's rectangle runs to the end of the band and long text would
    // otherwise lie over the buttons.
    DrawCaptionButtons(window, dc, record);
  }
}

// The client rectangle in window coordinates.
RECT ClientBox(HWND window) {
  RECT windowRect, client;
  ::GetWindowRect(window, &windowRect);
  ::GetClientRect(window, &client);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  ::OffsetRect(&client, -windowRect.left, -windowRect.top);
  return client;
}

void PaintFrame(HWND window, const FrameRecord& record) {
  HDC dc = ::GetWindowDC(window);
  if (!dc) return;
  const RECT box = WindowBox(window);
  if (box.right > 0 && box.bottom > 0) {
    // The frame is composed off screen and copied in one step. The client area has to be excluded
    // before Blit, or the copy would cover the window's content.
    ui::MemoryDC memory(dc, box, false);
    if (memory.dc()) {
      PaintFrameInto(window, memory.dc(), record);
      if (!::IsIconic(window)) {
        const RECT client = ClientBox(window);
        ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
      }
      memory.Blit();
    }
  }
  ::ReleaseDC(window, dc);
}

void PaintButtonsOnly(HWND window, const FrameRecord& record) {
  HDC dc = ::GetWindowDC(window);
  if (!dc) return;
  DrawCaptionButtons(window, dc, record);
  ::ReleaseDC(window, dc);
}

void SetFrameRegion(HWND window) {
  const bool wanted = WindowStyleOn() && (StyleOf(window) & WS_BORDER);
  if (!wanted) {
    ::SetWindowRgn(window, nullptr, TRUE);
    return;
  }
  const RECT box = WindowBox(window);
  const int w = box.right, h = box.bottom;
  if (w < 1 || h < 1) return;
  HRGN region = nullptr;
  switch (theme::GetColorTheme()->WindowBorderRadius()) {
    case 1: {
      const POINT points[] = {{0, 4},     {1, 2},     {2, 1}, {4, 0}, {w - 4, 0},
                              {w - 2, 1}, {w - 1, 3}, {w, 4}, {w, h}, {0, h}};
      region = ::CreatePolygonRgn(points, 10, WINDING);
      break;
    }
    case 2:
      region = ::CreateRoundRectRgn(0, 0, w + 1, h + 1, 11, 11);
      break;
    case 3: {
      const POINT points[] = {{0, 2},     {1, 1},     {2, 0},         {w - 2, 0},
                              {w - 1, 1}, {w, 2},     {w - 1, h - 2}, {w - 2, h - 1},
                              {w - 3, h}, {2, h - 1}, {1, h - 2},     {0, h - 2}};
      region = ::CreatePolygonRgn(points, 12, WINDING);
      break;
    }
    default:
      region = ::CreateRectRgn(0, 0, w, h);
      break;
  }
  // The window owns the region from here on.
  if (region && !::SetWindowRgn(window, region, TRUE)) ::DeleteObject(region);
  if (::IsWindowVisible(window)) RedrawFrame(window);
}

// Hover and press feedback on the caption buttons; true while the cursor is
// over one.
bool TrackCaptionButtons(HWND window, FrameRecord& record, POINT screen) {
  const int slot = SlotAt(window, screen);
  if (slot == 0) {
    if (ResetSlots(record)) PaintButtonsOnly(window, record);
    return false;
  }
  // During a press only the button that was pressed reacts: dragging off it restores the base
  // look, dragging back shows it pressed again.
  if (PrimaryButtonDown()) {
    bool changed = false;
    if (SlotOfHit(static_cast<WPARAM>(record.pressedHit)) == slot) {
      if (record.states[slot] != theme::kStatePressed) {
        record.states[slot] = theme::kStatePressed;
        changed = true;
      }
    } else {
      changed = ResetSlots(record);
    }
    if (changed) PaintButtonsOnly(window, record);
    return true;
  }
  // One leave request is enough until WM_NCMOUSELEAVE clears the flag.
  if (!record.trackingLeave) {
    ui::TrackMouseLeave(window, true);
    record.trackingLeave = true;
  }
  if (record.states[slot] == theme::kStateHover) return true;
  ResetSlots(record);
  record.states[slot] = theme::kStateHover;
  PaintButtonsOnly(window, record);
  return true;
}

// SkinFrameProc marks every non-client press as handled, so the platform's own caption button
// loop, with its own drawing, does not start. The system commands that should follow are sent from
// here instead.
LRESULT NcButtonDown(FrameRecord& record, HWND window, WPARAM hit, LPARAM lparam) {
  const LONG_PTR style = StyleOf(window);
  switch (hit) {
    case HTCAPTION: {
      HWND root = ::GetAncestor(window, GA_ROOT);
      if (!root) root = window;
      // SetForegroundWindow may be refused, in which case plain activation is tried once. A window
      // whose root still is not active is not moved.
      if (!::SetForegroundWindow(root) && ::GetActiveWindow() != root) {
        ::SetActiveWindow(root);
        if (::GetActiveWindow() != root) break;
      }
      ::SendMessageW(window, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lparam);
      break;
    }
    case HTSYSMENU:
      if (style & WS_SYSMENU)
        ::SendMessageW(window, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, lparam);
      break;
    case HTMENU:
      ::SendMessageW(window, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lparam);
      break;
    case HTHSCROLL:
      ::SendMessageW(window, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lparam);
      break;
    case HTVSCROLL:
      ::SendMessageW(window, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lparam);
      break;
    // The capture brings the following moves and the release to this window as client messages
    // even when the pointer leaves it; ButtonUp depends on that.
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
      ::SetCapture(window);
      record.states[SlotOfHit(hit)] = theme::kStatePressed;
      record.pressedHit = static_cast<int>(hit);
      RedrawFrame(window);
      break;
    default:
      // SC_SIZE takes the edge in its low bits, numbered from 1: HTLEFT is 10 and gives 1,
      // HTBOTTOMRIGHT is 17 and gives 8.
      if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        ::SendMessageW(window, WM_SYSCOMMAND, SC_SIZE + (hit - 9), lparam);
      break;
  }
  return 0;
}

// True when the release belonged to a caption button.
bool ButtonUp(FrameRecord& record, HWND window, LPARAM lparam) {
  // Unless a caption button press is pending and this window still holds the capture, the release
  // is left to the default handling.
  if (record.pressedHit == kNoPressedButton || ::GetCapture() != window) return false;
  const int pressed = SlotOfHit(static_cast<WPARAM>(record.pressedHit));
  record.pressedHit = kNoPressedButton;
  ::ReleaseCapture();
  POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ::ClientToScreen(window, &point);
  const int slot = SlotAt(window, point);
  ResetSlots(record);
  if (slot == 0) {
    // Released elsewhere: the press is over without a command.
    RedrawFrame(window);
    return false;
  }
  if (slot == pressed) {
    RedrawFrame(window);
    WPARAM command = SC_CLOSE;
    if (slot == kSlotMinimize) command = SC_MINIMIZE;
    if (slot == kSlotMaximize) command = ::IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
    // The command may destroy the window and the record with it.
    ::SendMessageW(window, WM_SYSCOMMAND, command, MAKELPARAM(point.x, point.y));
    return true;
  }
  record.states[slot] = theme::kStateHover;
  RedrawFrame(window);
  return true;
}

// The theme's brushes returned here stay the theme's property. Where handled remains false, as for
// buttons and scroll bars, the default procedure chooses the colours.
LRESULT ChildColors(HWND window, UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  theme::ColorTheme& current = *theme::GetColorTheme();
  auto dc = reinterpret_cast<HDC>(wparam);
  auto child = reinterpret_cast<HWND>(lparam);
  const bool enabled = child && ::IsWindowEnabled(child);
  switch (msg) {
    case WM_CTLCOLORDLG:
      handled = true;
      return reinterpret_cast<LRESULT>(current.ClientBackBrush());
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      const theme::EditColors& edit =
          current.GetEditColors(enabled ? theme::kStateNormal : theme::kStateDisabled);
      if (!edit.BackBrush()) return 0;
      ::SetBkMode(dc, TRANSPARENT);
      // List boxes paint their rows opaquely in the back colour whatever
      // the mode says; without it they come out white under light text.
      ::SetBkColor(dc, edit.Back());
      ::SetTextColor(dc, edit.Text);
      handled = true;
      return reinterpret_cast<LRESULT>(edit.BackBrush());
    }
    case WM_CTLCOLORSTATIC: {
      const std::wstring name = child ? ClassNameOf(child) : std::wstring();
      ::SetBkMode(dc, TRANSPARENT);
      handled = true;
      // SysLink and Static children sit directly on the client background; other classes that send
      // this message get the disabled edit colours further down.
      const bool link = ClassNameIs(name, L"SysLink");
      if (link || ClassNameIs(name, L"Static")) {
        ::SetTextColor(
            dc,
            current.GetButtonColors(enabled ? theme::kStateNormal : theme::kStateDisabled).Text);
        if (link) {
          // Some link controls delete the brush they are handed; the device
          // context's own brush survives that, the theme's would not.
          ::SetDCBrushColor(dc, current.ClientBackColor());
          return reinterpret_cast<LRESULT>(::GetStockObject(DC_BRUSH));
        }
        return reinterpret_cast<LRESULT>(current.ClientBackBrush());
      }
      // Read-only and disabled edit fields.
      const theme::EditColors& edit = current.GetEditColors(theme::kStateDisabled);
      ::SetBkColor(dc, edit.BackBrush() ? edit.Back() : current.ClientBackColor());
      ::SetTextColor(dc, edit.Text);
      return reinterpret_cast<LRESULT>(edit.BackBrush() ? edit.BackBrush()
                                                        : current.ClientBackBrush());
    }
    default:
      return 0;
  }
}

LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR data) {
  if (msg == WM_NCDESTROY) {
    // The window is going: its region and frame go with it.
    wingui::comctl::RemoveWindowSubclass(window, FrameProc, kSkinSubclassId);
    delete reinterpret_cast<FrameRecord*>(data);
    return wingui::comctl::DefSubclassProc(window, msg, wparam, lparam);
  }
  bool handled = false;
  LRESULT result =
      SkinFrameProc(*reinterpret_cast<FrameRecord*>(data), window, msg, wparam, lparam, handled);
  // The record may have been freed during the call when a command closed the window, so nothing
  // from here on touches data.
  if (handled) return result;
  return wingui::comctl::DefSubclassProc(window, msg, wparam, lparam);
}

}  // namespace

RECT CaptionButtonRect(HWND window, int slot) {
  return CaptionButtonRect(window, slot, ui::GetDpiScale());
}

// Each button is 23 x 18 at scale 1, in window coordinates. With a window width of 200 and a
// border of 4, close spans 171 to 194, maximize 149 to 172 and minimize 127 to 150, so neighbours
// overlap by one pixel. A slot that the window lacks gives an empty rectangle.
RECT CaptionButtonRect(HWND window, int slot, float scale) {
  if (!HasSlot(window, slot)) return RECT{};
  const int w = WindowBox(window).right;
  const SIZE border = BorderSize(window);
  const int s = ui::ScaleForDpi(22, scale);
  const int g = slot == kSlotClose ? 0 : (slot == kSlotMaximize ? 1 : 2);
  RECT rect;
  rect.top = border.cy;
  rect.bottom = rect.top + ui::ScaleForDpi(18, scale);
  rect.right = w - g * s - border.cx - 2;
  rect.left = w - g * s - border.cx - s - 3;
  return rect;
}

LRESULT SkinFrameProc(FrameRecord& record, HWND window, UINT msg, WPARAM wparam, LPARAM lparam,
                      bool& handled) {
  // The result counts only if handled ends up true; FrameProc ignores the zero returned otherwise.
  handled = false;
  // The WM_CTLCOLOR messages are numbered in one run, which permits the range test. They come
  // before the WindowStyleOn test, so children are coloured even when the theme leaves the frame
  // alone.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    if (theme::GetColorTheme()->IsDefault()) return 0;
    return ChildColors(window, msg, wparam, lparam, handled);
  }
  if (!WindowStyleOn()) return 0;

  switch (msg) {
    case WM_SIZE:
      SetFrameRegion(window);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      RedrawFrame(window);
      return 0;
    // The default handling of these may redraw the platform's caption, so it runs with painting
    // held back and the themed frame is drawn afterwards.
    case WM_SETTEXT:
    case WM_SETICON: {
      handled = true;
      LRESULT result = DefaultWithoutPainting(window, msg, wparam, lparam);
      RedrawFrame(window);
      return result;
    }
    case WM_SETCURSOR:
      handled = true;
      return DefaultWithoutPainting(window, msg, wparam, lparam);
    // The codes returned here come back as wparam of WM_NCLBUTTONDOWN, so the themed button
    // positions also decide what a click means.
    case WM_NCHITTEST: {
      const POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      switch (SlotAt(window, point)) {
        case kSlotClose:
          handled = true;
          return HTCLOSE;
        case kSlotMaximize:
          handled = true;
          return HTMAXBUTTON;
        case kSlotMinimize:
          handled = true;
          return HTMINBUTTON;
      }
      return 0;
    }
    case WM_NCPAINT:
      if (!(StyleOf(window) & WS_BORDER)) return 0;
      PaintFrame(window, record);
      handled = true;
      return 0;
    case WM_NCACTIVATE: {
      const int state = wparam ? theme::kStateNormal : theme::kStateDisabled;
      // Overwrites the button slots as well as slot 0, so a hover or press look does not survive
      // an activation change.
      for (int& slot : record.states) slot = state;
      RedrawFrame(window);
      handled = true;
      // TRUE on deactivation lets the change go ahead; on activation the platform ignores the
      // result.
      return wparam ? FALSE : TRUE;
    }
    case WM_NCLBUTTONDOWN:
      handled = true;
      return NcButtonDown(record, window, wparam, lparam);
    case kUndocumentedNcPaint1:
    case kUndocumentedNcPaint2:
      handled = true;
      return 0;
    case WM_NCMOUSEMOVE: {
      const POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      handled = TrackCaptionButtons(window, record, point);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!PrimaryButtonDown()) return 0;
      POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ::ClientToScreen(window, &point);
      handled = TrackCaptionButtons(window, record, point);
      return 0;
    }
    case WM_LBUTTONUP:
      handled = ButtonUp(record, window, lparam);
      return 0;
    case WM_NCMOUSELEAVE:
      // While the mouse button is held the looks stay, as a captured press is still being tracked.
      // The leave request is used up either way and has to be made anew.
      if (!PrimaryButtonDown() && ResetSlots(record)) RedrawFrame(window);
      record.trackingLeave = false;
      return 0;
    default:
      return 0;
  }
}

bool InstallFrameSkin(HWND window) {
  // Frees the record of an earlier skin, which a second SetWindowSubclass would lose.
  RemoveFrameSkin(window);
  auto* record = new FrameRecord;
  for (int& state : record->states) state = BaseState(window);
  if (!wingui::comctl::SetWindowSubclass(window, FrameProc, kSkinSubclassId,
                                         reinterpret_cast<DWORD_PTR>(record))) {
    delete record;
    return false;
  }
  // Comes after the subclass, so the redraw it causes already reaches the themed painting.
  SetFrameRegion(window);
  return true;
}

void RemoveFrameSkin(HWND window) {
  FrameRecord* record = FrameRecordOf(window);
  if (!record) return;
  // The subclass goes first: the region change and the redraw then reach the platform's own
  // painting, and no message can meet the deleted record.
  wingui::comctl::RemoveWindowSubclass(window, FrameProc, kSkinSubclassId);
  ::SetWindowRgn(window, nullptr, TRUE);
  RedrawFrame(window);
  delete record;
}

bool HasFrameSkin(HWND window) { return FrameRecordOf(window) != nullptr; }

// Null for a window without the skin. The pointer is good only until RemoveFrameSkin or the
// window's destruction.
FrameRecord* FrameRecordOf(HWND window) {
  DWORD_PTR data = 0;
  if (!wingui::comctl::GetWindowSubclass(window, FrameProc, kSkinSubclassId, &data)) return nullptr;
  return reinterpret_cast<FrameRecord*>(data);
}

}  // namespace skin
