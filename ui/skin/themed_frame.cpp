/*
 * Paints a button-like frame in layers: shadow, gradient body, gleam lines and, last, the border.
 * DrawThemedFrame takes the radius and background from the current theme, then sends rounded ends
 * to an anti-aliased GDI+ painter and middle segments or square frames to a plain GDI one. Both
 * painters rely on the same order: the body covers the inner part of the shadow, so that just a
 * thin edge of it shows, and the border covers the rim of the body. Nothing is kept between calls.
 */
#include "ui/skin/themed_frame.h"

#include "foundation/system/gdiplus.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/round_rect.h"

namespace skin {
namespace {

using theme::kNoColor;

bool RoundsLeft(int segment) { return segment == kSegmentWhole || segment == kSegmentFirst; }
bool RoundsRight(int segment) { return segment == kSegmentWhole || segment == kSegmentLast; }

// A middle segment would get four round corners here, but DrawThemedFrame sends it to DrawPlain,
// so the default case serves whole surfaces.
int CornersOf(int segment) {
  switch (segment) {
    case kSegmentFirst:
      return ui::kRoundLeft;
    case kSegmentLast:
      return ui::kRoundRight;
    default:
      return ui::kRoundAll;
  }
}

Gdiplus::RectF ToRectF(const RECT& rect) {
  return Gdiplus::RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
                        static_cast<float>(rect.right - rect.left),
                        static_cast<float>(rect.bottom - rect.top));
}

void StrokeSolid(Gdiplus::Graphics& graphics, const RECT& rect, int radius, COLORREF color,
                 int corners) {
  Gdiplus::Pen pen(Gdiplus::Color(ui::ColorRefToArgb(color)), 1.0f);
  ui::StrokeRoundRect(graphics, ToRectF(rect), radius, pen, corners);
}

// With flat set, the body keeps the full width and the shadow shows above and below it. Otherwise
// each rounded end moves in by a pixel to leave room for the shadow at the side: a whole surface
// of 100 by 24 gets a body from 1 to 99 and from 1 to 23.
void DrawSmooth(HDC dc, const RECT& rect, const theme::ButtonColors& c, int segment, int radius,
                int band, bool flat, COLORREF clientBack) {
  const int corners = CornersOf(segment);
  RECT body = {rect.left, rect.top + 1, rect.right, rect.bottom - 1};
  if (!flat) {
    if (RoundsLeft(segment)) body.left += 1;
    if (RoundsRight(segment)) body.right -= 1;
  }
  {
    // The block destroys this Graphics before the GDI lines below are drawn; GDI and a live
    // Graphics must not be mixed on one DC.
    Gdiplus::Graphics graphics(dc);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    if (c.ShadowTop != kNoColor && c.ShadowTop == c.ShadowBottom) {
      StrokeSolid(graphics, rect, radius, c.ShadowTop, corners);
    } else {
      if (c.ShadowTop != kNoColor) {
        const RECT top = {rect.left, rect.top, rect.right, rect.top + band};
        if (flat) {
          StrokeSolid(graphics, top, radius, c.ShadowTop, corners);
        } else {
          // The outline fades into the client background towards the middle of the frame, so the
          // band has no visible inner end.
          ui::StrokeRoundRectGradient(graphics, ToRectF(top), radius, c.ShadowTop, clientBack,
                                      corners);
        }
      }
      if (c.ShadowBottom != kNoColor) {
        const RECT bottom = {rect.left, rect.bottom - band, rect.right, rect.bottom};
        if (flat) {
          StrokeSolid(graphics, bottom, radius, c.ShadowBottom, corners);
        } else {
          ui::StrokeRoundRectGradient(graphics, ToRectF(bottom), radius, clientBack, c.ShadowBottom,
                                      corners);
        }
      }
    }
    ui::FillRoundRectGradient(graphics, ToRectF(body), radius, c.BackTop, c.BackBottom, corners);
  }

  // The gleams stop short of the rounded corners so they never poke out of
  // the outline.
  const int left = RoundsLeft(segment) ? body.left + radius - 1 : body.left;
  // With a radius of 4 and a body from 1 to 99, the gleam runs from 4 to 96.
  const int right = RoundsRight(segment) ? body.right - radius + 1 : body.right;
  if (c.GleamTop != kNoColor) ui::DrawLine(dc, left, body.top + 1, right, body.top + 1, c.GleamTop);
  if (c.GleamBottom != kNoColor)
    ui::DrawLine(dc, left, body.bottom - 2, right, body.bottom - 2, c.GleamBottom);

  Gdiplus::Graphics graphics(dc);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  StrokeSolid(graphics, body, radius, c.Border, corners);
}

void DrawPlain(HDC dc, const RECT& rect, const theme::ButtonColors& c, int segment, int band,
               COLORREF clientBack) {
  const bool ring = c.ShadowTop != kNoColor && c.ShadowTop == c.ShadowBottom;
  if (ring) {
    ui::FrameSolidRect(dc, rect, c.ShadowTop);
  } else {
    if (c.ShadowTop != kNoColor) {
      // A middle segment has no inset at its sides, so one row of shadow is all that the body
      // leaves visible.
      if (segment == kSegmentMiddle) {
        ui::DrawLine(dc, rect.left, rect.top, rect.right, rect.top, c.ShadowTop);
      } else {
        const RECT top = {rect.left, rect.top, rect.right, rect.top + band};
        ui::GradientFillRect(dc, top, c.ShadowTop, clientBack, false);
      }
    }
    if (c.ShadowBottom != kNoColor) {
      if (segment == kSegmentMiddle) {
        ui::DrawLine(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, c.ShadowBottom);
      } else {
        const RECT bottom = {rect.left, rect.bottom - band, rect.right, rect.bottom};
        ui::GradientFillRect(dc, bottom, clientBack, c.ShadowBottom, false);
      }
    }
  }
  RECT body = {rect.left, rect.top + 1, rect.right, rect.bottom - 1};
  if (RoundsLeft(segment)) body.left += 1;
  if (RoundsRight(segment)) body.right -= 1;
  ui::GradientFillRect(dc, body, c.BackTop, c.BackBottom, false);
  if (c.GleamTop != kNoColor)
    ui::DrawLine(dc, body.left, body.top + 1, body.right, body.top + 1, c.GleamTop);
  if (c.GleamBottom != kNoColor)
    ui::DrawLine(dc, body.left, body.bottom - 2, body.right, body.bottom - 2, c.GleamBottom);
  ui::FrameSolidRect(dc, body, c.Border);
}

}  // namespace

// A theme radius of 5 becomes 4 at height 12. Below height 3 the result is 0, which makes
// DrawThemedFrame choose the plain look.
int FrameRadius(int themeRadius, int height) {
  if (themeRadius == 0) return 0;
  return themeRadius < height / 3 ? themeRadius : height / 3;
}

int FrameBandHeight(int radius, int height) {
  // Low surfaces split their height between the two bands, 5 rows each at height 11, so the bands
  // cannot overlap.
  if (height <= 11) return height / 2;
  return radius == 0 ? 6 : 2 * radius + 2;
}

void DrawThemedFrame(HDC dc, const RECT& rect, const theme::ButtonColors& colors, int segment) {
  const theme::ColorTheme* current = theme::GetColorTheme();
  const int height = rect.bottom - rect.top;
  if (height <= 0 || rect.right <= rect.left) return;
  const int themeRadius = current->ButtonRadius();
  const int radius = FrameRadius(themeRadius, height);
  const COLORREF clientBack = current->ClientBackColor();
  if (radius > 0 && segment != kSegmentMiddle) {
    // One colour for face and border means that no edge is visible inside the frame, and
    // DrawSmooth then uses solid shadows.
    const bool flat = colors.BackTop == colors.Border && colors.Border == colors.BackBottom;
    DrawSmooth(dc, rect, colors, segment, radius, FrameBandHeight(radius, height), flat,
               clientBack);
  } else {
    // The plain look sizes its bands by the theme's own radius, not the
    // limited one.
    DrawPlain(dc, rect, colors, segment, FrameBandHeight(themeRadius, height), clientBack);
  }
}

}  // namespace skin
