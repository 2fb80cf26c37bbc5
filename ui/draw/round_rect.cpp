/*
 * Builds one closed path for a rectangle with any of five corner kinds and hands it to GDI+ to
 * stroke or fill. The gradient functions make a brush or a pen and pass it to the plain ones, so
 * all the shapes share RoundRectPath and its size limits. Radii are doubled on the way, since the
 * path takes a diameter.
 */
#include "ui/draw/round_rect.h"

namespace ui {
namespace {

// Top left, top right, bottom right, bottom left.
struct CornerSet {
  bool rounded[4];
};

CornerSet CornersOf(int kind) {
  switch (kind) {
    case kRoundTop:
      return {{true, true, false, false}};
    case kRoundLeft:
      return {{true, false, false, true}};
    case kRoundRight:
      return {{false, true, true, false}};
    case kRoundBottom:
      return {{false, false, true, true}};
    // kRoundAll and unknown values both end here.
    default:
      return {{true, true, true, true}};
  }
}

}  // namespace

void RoundRectPath(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& rect, int diameter,
                   int corners) {
  path.Reset();
  // The cast cuts fractions off: a width of 100 gives 99, and 10.5 gives 9.
  const int w = static_cast<int>(rect.Width - 1);
  const int h = static_cast<int>(rect.Height - 1);
  int d = diameter;
  // The smaller side limits the diameter, so two arcs on one side can meet but not overlap. With w
  // at 99, h at 19 and a diameter of 30, d becomes 19.
  if (w < d) d = w;
  if (h < d) d = h;
  const float x = rect.X, y = rect.Y;
  const float right = x + w, bottom = y + h;
  const float size = static_cast<float>(d);
  CornerSet set = CornersOf(corners);
  // A zero arc adds nothing to a path, so small sizes get square corners.
  if (d <= 0) set = {{false, false, false, false}};

  // Corners and arc starts clockwise from the top left. A square corner is
  // a line from the corner to where the next corner begins: GDI+ drops
  // lines of no length, which would cut the corner off.
  const Gdiplus::PointF corner[4] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
  // The point where each arc begins when going clockwise: on the left side for the top left
  // corner, on the top side for the top right one, and so on.
  const Gdiplus::PointF arcStart[4] = {
      {x, y + size / 2}, {right - size / 2, y}, {right, bottom - size / 2}, {x + size / 2, bottom}};
  // Top left of the square that holds each corner's full circle, as AddArc wants it.
  const float arcX[4] = {x, right - size, right - size, x};
  const float arcY[4] = {y, y, bottom - size, bottom - size};
  for (int i = 0; i < 4; ++i) {
    if (set.rounded[i]) {
      // GDI+ measures angles clockwise from the positive x axis, so 180 degrees is the circle's
      // leftmost point and a sweep of 90 ends at its top. GDI+ joins the end of one arc to the
      // start of the next piece with a straight line.
      path.AddArc(arcX[i], arcY[i], size, size, 180.0f + 90.0f * i, 90.0f);
    } else {
      int next = (i + 1) % 4;
      // With kRoundTop, the bottom right corner gives a line to the bottom left one, and that one
      // gives a line up to y + size / 2, where the top left arc starts.
      path.AddLine(corner[i], set.rounded[next] ? arcStart[next] : corner[next]);
    }
  }
  path.CloseFigure();
}

void StrokeRoundRect(Gdiplus::Graphics& graphics, const Gdiplus::RectF& rect, int radius,
                     const Gdiplus::Pen& pen, int corners) {
  Gdiplus::GraphicsPath path;
  RoundRectPath(path, rect, 2 * radius, corners);
  graphics.DrawPath(&pen, &path);
}

void FillRoundRect(Gdiplus::Graphics& graphics, const Gdiplus::RectF& rect, int radius,
                   const Gdiplus::Brush& brush, int corners) {
  Gdiplus::GraphicsPath path;
  RoundRectPath(path, rect, 2 * radius, corners);
  graphics.FillPath(&brush, &path);
}

void StrokeRoundRectGradient(Gdiplus::Graphics& graphics, const Gdiplus::RectF& rect, int radius,
                             COLORREF color1, COLORREF color2, int corners) {
  Gdiplus::LinearGradientBrush brush(rect, Gdiplus::Color(ColorRefToArgb(color1)),
                                     Gdiplus::Color(ColorRefToArgb(color2)),
                                     Gdiplus::LinearGradientModeVertical);
  // The pen takes its colour from the brush at each place, so the outline fades from top to
  // bottom.
  Gdiplus::Pen pen(&brush, 1.0f);
  StrokeRoundRect(graphics, rect, radius, pen, corners);
}

void FillRoundRectGradient(Gdiplus::Graphics& graphics, const Gdiplus::RectF& rect, int radius,
                           COLORREF color1, COLORREF color2, int corners) {
  Gdiplus::LinearGradientBrush brush(rect, Gdiplus::Color(ColorRefToArgb(color1)),
                                     Gdiplus::Color(ColorRefToArgb(color2)),
                                     Gdiplus::LinearGradientModeVertical);
  FillRoundRect(graphics, rect, radius, brush, corners);
}

Gdiplus::ARGB ColorRefToArgb(COLORREF color) {
  // A COLORREF keeps red in the lowest byte and ARGB keeps blue there, so the two swap places:
  // 0x00112233 becomes 0xFF332211.
  return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(color)) << 16) |
         (static_cast<Gdiplus::ARGB>(GetGValue(color)) << 8) | GetBValue(color);
}

}  // namespace ui
