// Anti-aliased rounded rectangles on GDI+. The callers make the graphics
// object on their device context with anti-aliasing on.
#pragma once

#include "foundation/system/gdiplus.h"

namespace ui {

// Which corners are rounded.
enum RoundCorners : int {
  kRoundAll = 0,
  kRoundTop = 1,
  kRoundLeft = 2,
  kRoundRight = 3,
  kRoundBottom = 4,
};

// Resets the path to the outline of the rectangle less one pixel in width
// and height (so a pen of one pixel stays inside), clockwise from the top
// left, with arcs of the diameter (at most the width and height) at the
// corners of the kind; the other corners are square.
void RoundRectPath(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rect, int diameter,
                   int corners);

void StrokeRoundRect(Gdiplus::Graphics& graphics, const Gdiplus::RectF& rect, int radius,
                     const Gdiplus::Pen& pen, int corners);
void FillRoundRect(Gdiplus::Graphics& graphics, const Gdiplus::RectF& rect, int radius,
                   const Gdiplus::Brush& brush, int corners);
// A vertical gradient over the rectangle, colour 1 at the top, as a
// one-pixel pen or as the fill.
void StrokeRoundRectGradient(Gdiplus::Graphics& graphics, const Gdiplus::RectF& rect, int radius,
                             COLORREF color1, COLORREF color2, int corners);
void FillRoundRectGradient(Gdiplus::Graphics& graphics, const Gdiplus::RectF& rect, int radius,
                           COLORREF color1, COLORREF color2, int corners);

// The opaque GDI+ colour of a Windows colour value.
Gdiplus::ARGB ColorRefToArgb(COLORREF color);

}  // namespace ui
