// Small GDI painting helpers shared by every themed control. Colours are
// Windows colour values (0x00BBGGRR); each helper leaves the device context's
// colours, mode and selected objects as it found them.
#pragma once

#include <windows.h>

#include <string_view>

namespace ui {

// An opaque empty text over the rectangle: the cheapest solid fill GDI has.
void FillSolidRect(HDC dc, const RECT& rect, COLORREF color);
void FillSolidRect(HDC dc, int left, int top, int right, int bottom, COLORREF color);
// A one-pixel frame.
void FrameSolidRect(HDC dc, const RECT& rect, COLORREF color);
// One pixel wide, from the first point up to but not including the second.
void DrawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color);
// A dotted black outline without fill.
void DrawRectangle(HDC dc, const RECT& rect);
// Colour 1 at the top (left when horizontal), colour 2 at the bottom (right).
void GradientFillRect(HDC dc, const RECT& rect, COLORREF color1, COLORREF color2, bool horizontal);
// The text in the colour on a transparent background, first in the shadow
// colour one pixel right and down unless that is unset.
void DrawColoredText(HDC dc, std::wstring_view text, const RECT& rect, HFONT font, UINT format,
                     COLORREF color, COLORREF shadowColor);
// The single-line extent of the text in the font.
void MeasureText(HDC dc, HFONT font, std::wstring_view text, RECT& extent);
// A row-major table of width x height colours centred in the rectangle (it
// may start left of or above it when the rectangle is smaller); unset
// entries leave their pixel alone.
void DrawPixelPattern(HDC dc, const RECT& rect, const COLORREF* colors, int width, int height);
// The bitmap at (0, 0) in its own size.
void DrawBitmap(HDC dc, HBITMAP bitmap);

// Asks for WM_MOUSELEAVE (WM_NCMOUSELEAVE for the non-client area).
bool TrackMouseLeave(HWND window, bool nonClient);

}  // namespace ui
