// Rules that place one edge of a child control when its parent is resized.
#pragma once

#include <windows.h>

namespace layout {

enum Edge : int { kEdgeLeft = 0, kEdgeTop = 1, kEdgeRight = 2, kEdgeBottom = 3 };

// The value of one edge of a rectangle, by edge number.
LONG& EdgeOf(RECT& rect, int edge);
LONG EdgeOf(const RECT& rect, int edge);

class LayoutRule {
 public:
  virtual ~LayoutRule() = default;
  // Sets or moves edge `edge` of `rect`, the rectangle being built from the
  // child's rectangle `initialRect` at the parent's client size `initial`,
  // for the client size `now`.
  virtual void Apply(HWND parent, int edge, SIZE initial, SIZE now, const RECT& initialRect,
                     RECT& rect) const = 0;
};

// Moves the edge by a share of the growth of the client area: 1.0 keeps its
// distance to the far side, 0.0 keeps it in place, 0.5 keeps it centred.
class LayoutRatioRule : public LayoutRule {
 public:
  // The natural ratio of an edge: 1.0 for right and bottom, else 0.0.
  explicit LayoutRatioRule(int edge);
  explicit LayoutRatioRule(double ratio) : ratio_(static_cast<float>(ratio)) {}

  void Apply(HWND parent, int edge, SIZE initial, SIZE now, const RECT& initialRect,
             RECT& rect) const override;
  float ratio() const { return ratio_; }

 private:
  float ratio_;
};

// Puts the edge at a side of another child, pushed away from it by the
// offset (sides left and top subtract it, right and bottom add it).
class LayoutRelativeRule : public LayoutRule {
 public:
  LayoutRelativeRule(HWND other, int side, int offset = 0)
      : other_(other), side_(side), offset_(offset) {}

  // An other window that no longer exists leaves the edge where it is.
  void Apply(HWND parent, int edge, SIZE initial, SIZE now, const RECT& initialRect,
             RECT& rect) const override;

 private:
  HWND other_;
  int side_;
  int offset_;
};

// Grows the child's extent in proportion to the part of the client area
// beyond the origin, anchored at the opposite edge as it stands.
class LayoutProportionalRule : public LayoutRule {
 public:
  explicit LayoutProportionalRule(int origin) : origin_(origin) {}

  // An initial client extent equal to the origin gives no proportion: the
  // child keeps its initial extent.
  void Apply(HWND parent, int edge, SIZE initial, SIZE now, const RECT& initialRect,
             RECT& rect) const override;

 private:
  int origin_;
};

}  // namespace layout
