/*
 * Draws a text at a moving vertical offset and fades it out at the upper and lower edges. Timer
 * ticks, drags and the wheel all end in ScrollStep, which wraps offset_ and requests a repaint. A
 * press stops the timer, and the release decides by autoScroll_ whether it runs again. SetText
 * needs an existing window to measure with, and does not start the timer; Restart and Resume do.
 */
#include "ui/controls/anim_text_ctrl.h"

#include <windowsx.h>

#include "foundation/system/gdiplus.h"
#include "platform/gui/window_util.h"
#include "ui/draw/dpi.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/memory_dc.h"
#include "ui/theme/color_theme.h"

namespace controls {
namespace {

// A vertical band from one alpha of the colour to another.
void FillFadeBand(Gdiplus::Graphics& graphics, COLORREF color, int top, int width, int height,
                  BYTE alphaTop, BYTE alphaBottom) {
  // An empty band draws nothing, and a brush of zero width could not be built.
  if (height <= 0 || width <= 0) return;
  const BYTE r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  // One pixel more on each side, so the brush's wrap-around never shows
  // on the band's first or last row.
  Gdiplus::RectF area(0.0f, static_cast<float>(top) - 1.0f, static_cast<float>(width),
                      static_cast<float>(height) + 2.0f);
  Gdiplus::LinearGradientBrush brush(area, Gdiplus::Color(alphaTop, r, g, b),
                                     Gdiplus::Color(alphaBottom, r, g, b),
                                     Gdiplus::LinearGradientModeVertical);
  brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  graphics.FillRectangle(&brush, 0, top, width, height);
}

}  // namespace

void AnimTextCtrl::SetText(const std::wstring& text) {
  text_ = text;
  RECT client = wingui::GetClientRect(hwnd());
  // The ScrollStep at the end already moves the text up one pixel, so in a client 100 high it
  // starts at 99.
  offset_ = client.bottom - client.top;
  HDC dc = ::GetDC(hwnd());
  if (dc) {
    HGDIOBJ oldFont = ::SelectObject(dc, theme::GetUiFont());
    // No word wrap here, so only line breaks in the text add to the height.
    RECT measure{0, 0, client.right - client.left, 0};
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measure,
                DT_CALCRECT | DT_CENTER);
    textHeight_ = measure.bottom - measure.top;
    RECT line{0, 0, 0, 0};
    ::DrawTextW(dc, L"0", 1, &line, DT_CALCRECT);
    lineHeight_ = line.bottom - line.top;
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(hwnd(), dc);
  }
  ScrollStep(true);
}

// Scrolls even when a click has switched autoScroll_ off, and leaves that choice as it is.
void AnimTextCtrl::Restart() {
  offset_ = 0;
  SetTimer(kAnimTextTimer, kAnimTextInterval);
}

void AnimTextCtrl::Stop() {
  offset_ = 0;
  KillTimer(kAnimTextTimer);
}

void AnimTextCtrl::Pause() { KillTimer(kAnimTextTimer); }

void AnimTextCtrl::Resume(bool force) {
  if (autoScroll_ || force) SetTimer(kAnimTextTimer, kAnimTextInterval);
}

void AnimTextCtrl::Wheel(WPARAM wheelData) {
  // The high word is signed and the division drops parts of a notch: with lines of 15 pixels, 240
  // moves the text down 30, -120 moves it up 15 and 60 moves nothing.
  offset_ += (static_cast<short>(HIWORD(wheelData)) / WHEEL_DELTA) * lineHeight_;
  ScrollStep(false);
}

// A wrap takes the place of the one-pixel step. With a client height of 100 and a text height of
// 300, the offset sinks to -301 and the next step sets it to 100; dragged down past 100, it
// continues at -300.
void AnimTextCtrl::ScrollStep(bool advance) {
  RECT client = wingui::GetClientRect(hwnd());
  const int height = client.bottom - client.top;
  if (offset_ > height)
    offset_ = -textHeight_;
  else if (offset_ < -textHeight_)
    offset_ = height;
  else if (advance)
    --offset_;
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

POINT AnimTextCtrl::ScreenPoint(LPARAM lparam) const {
  // While the mouse is captured the point can lie above or left of the client, so the coordinates
  // are read as signed.
  POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  ::ClientToScreen(hwnd(), &point);
  return point;
}

bool AnimTextCtrl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (msg) {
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
    case WM_TIMER:
      ScrollStep(true);
      return true;
    case WM_LBUTTONDOWN:
      // press_ stays fixed to tell a click from a drag, while last_ follows the mouse.
      last_ = press_ = ScreenPoint(lparam);
      dragging_ = true;
      ::SetCapture(hwnd());
      KillTimer(kAnimTextTimer);
      return true;
    case WM_MOUSEMOVE:
      if (dragging_) {
        POINT point = ScreenPoint(lparam);
        offset_ += point.y - last_.y;
        last_ = point;
        ScrollStep(false);
      }
      return true;
    case WM_LBUTTONUP: {
      const bool wasDragging = dragging_;
      dragging_ = false;
      if (::GetCapture() == hwnd()) ::ReleaseCapture();
      if (!wasDragging) return true;
      POINT point = ScreenPoint(lparam);
      // Ending on the press point counts as a click. If it turns auto-scroll off, the timer simply
      // stays stopped since the press.
      if (point.x == press_.x && point.y == press_.y) {
        autoScroll_ = !autoScroll_;
        if (autoScroll_) SetTimer(kAnimTextTimer, kAnimTextInterval);
      } else if (autoScroll_) {
        SetTimer(kAnimTextTimer, kAnimTextInterval);
      }
      return true;
    }
    default:
      return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
  }
}

void AnimTextCtrl::Paint(HDC target, const RECT& client) {
  ui::MemoryDC buffer(target, client, true);
  HDC dc = buffer.dc() ? buffer.dc() : target;
  theme::ColorTheme* theme = theme::GetColorTheme();
  const COLORREF back = theme->ClientBackColor();
  const COLORREF text = theme->GetButtonColors(theme::kStateNormal).Text;
  ui::FillSolidRect(dc, client, back);
  RECT textRect{client.left, offset_, client.right, offset_ + textHeight_};
  ui::DrawColoredText(dc, text_, textRect, theme::GetUiFont(), DT_CENTER, text, theme::kNoColor);

  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  const int fade = ui::ScaleForDpi(9);
  Gdiplus::Graphics graphics(dc);
  // The bands must follow the text to cover it, opaque at the outer edge and clear towards the
  // middle.
  FillFadeBand(graphics, back, 0, width, fade, 255, 0);
  // With a height of 100 and a fade of 9, this band covers rows 90 to 99.
  FillFadeBand(graphics, back, height - fade - 1, width, fade + 1, 0, 255);
}

}  // namespace controls
