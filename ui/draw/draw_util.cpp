/*
 * Wraps common GDI steps for fills, outlines, gradients, text, pixel tables and bitmaps. Pens,
 * brushes and memory contexts made here belong to scoped wrappers, and SelectObjectScope or an
 * explicit reset puts back what a helper changed. The order of the local objects matters, since
 * they are released in reverse.
 */
#include "ui/draw/draw_util.h"

#include "platform/win/unique_handle.h"
#include "ui/theme/system_colors.h"

namespace ui {

void FillSolidRect(HDC dc, const RECT& rect, COLORREF color) {
  // ETO_OPAQUE fills with the background colour, so the fill needs no brush.
  COLORREF old = ::SetBkColor(dc, color);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::SetBkColor(dc, old);
}

void FillSolidRect(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  RECT rect = {left, top, right, bottom};
  FillSolidRect(dc, rect, color);
}

void FrameSolidRect(HDC dc, const RECT& rect, COLORREF color) {
  platform::Brush brush(::CreateSolidBrush(color));
  ::FrameRect(dc, &rect, brush.get());
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  // Declared before the selection so that it is deleted after it: GDI does not delete a pen that
  // is still selected.
  platform::Pen pen(::CreatePen(PS_SOLID, 1, color));
  platform::SelectObjectScope select(dc, pen.get());
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
}

void DrawRectangle(HDC dc, const RECT& rect) {
  platform::Pen pen(::CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
  platform::SelectObjectScope selectPen(dc, pen.get());
  // Rectangle also fills with the current brush; the null brush leaves the inside untouched.
  platform::SelectObjectScope selectBrush(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

void GradientFillRect(HDC dc, const RECT& rect, COLORREF color1, COLORREF color2, bool horizontal) {
  auto vertex = [](LONG x, LONG y, COLORREF color) {
    TRIVERTEX v = {};
    v.x = x;
    v.y = y;
    // Vertex colours have 16 bits per channel, so the byte moves to the high half: 0x80 becomes
    // 0x8000.
    v.Red = static_cast<COLOR16>(GetRValue(color) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(color) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(color) << 8);
    return v;
  };
  TRIVERTEX vertices[2] = {vertex(rect.left, rect.top, color1),
                           vertex(rect.right, rect.bottom, color2)};
  // The indices of the upper-left and lower-right vertices in the array.
  GRADIENT_RECT gradient = {0, 1};
  ::GradientFill(dc, vertices, 2, &gradient, 1,
                 horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void DrawColoredText(HDC dc, std::wstring_view text, const RECT& rect, HFONT font, UINT format,
                     COLORREF color, COLORREF shadowColor) {
  platform::SelectObjectScope select(dc, font);
  int oldMode = ::SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = ::GetTextColor(dc);
  // The length is passed along because a string view need not end in a null.
  int length = static_cast<int>(text.size());
  if (shadowColor != theme::kNoColor) {
    // The shadow goes first so that the text covers it where they overlap.
    RECT shadow = rect;
    ::OffsetRect(&shadow, 1, 1);
    ::SetTextColor(dc, shadowColor);
    ::DrawTextW(dc, text.data(), length, &shadow, format);
  }
  RECT bounds = rect;
  ::SetTextColor(dc, color);
  ::DrawTextW(dc, text.data(), length, &bounds, format);
  ::SetTextColor(dc, oldColor);
  ::SetBkMode(dc, oldMode);
}

void MeasureText(HDC dc, HFONT font, std::wstring_view text, RECT& extent) {
  platform::SelectObjectScope select(dc, font);
  // DT_CALCRECT draws nothing and grows this rectangle; as it starts at 0, right and bottom become
  // the width and height.
  extent = RECT{0, 0, 1, 1};
  ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX | DT_EXTERNALLEADING);
}

void DrawPixelPattern(HDC dc, const RECT& rect, const COLORREF* colors, int width, int height) {
  // A width of 5 in a rectangle 10 wide starts 2 pixels in; a width of 8 in one 4 wide starts 2
  // pixels before its left edge.
  int left = rect.left + (rect.right - rect.left - width) / 2;
  int top = rect.top + (rect.bottom - rect.top - height) / 2;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // In a table 5 wide, x = 2 and y = 1 reads entry 7.
      COLORREF color = colors[y * width + x];
      if (color != theme::kNoColor) ::SetPixelV(dc, left + x, top + y, color);
    }
  }
}

void DrawBitmap(HDC dc, HBITMAP bitmap) {
  BITMAP info = {};
  // A handle that yields no bitmap data draws nothing.
  if (!::GetObjectW(bitmap, sizeof(info), &info)) return;
  platform::MemoryDc source(::CreateCompatibleDC(dc));
  if (!source) return;
  platform::SelectObjectScope select(source.get(), bitmap);
  ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY);
}

// The request is used up by the leave message it brings, so it has to be made again when the mouse
// returns.
bool TrackMouseLeave(HWND window, bool nonClient) {
  TRACKMOUSEEVENT track = {};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE | (nonClient ? TME_NONCLIENT : 0);
  track.hwndTrack = window;
  return ::TrackMouseEvent(&track) != FALSE;
}

}  // namespace ui
