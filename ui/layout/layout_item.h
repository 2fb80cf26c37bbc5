// One child control under the layout manager: its rules and where it stood
// when it was registered.
#pragma once

#include <windows.h>

#include <memory>

#include "ui/layout/layout_rule.h"

struct LayoutItem {
  HWND window = nullptr;
  std::unique_ptr<layout::LayoutRule> left;
  std::unique_ptr<layout::LayoutRule> top;
  std::unique_ptr<layout::LayoutRule> right;
  std::unique_ptr<layout::LayoutRule> bottom;
  RECT initialRect = {};
};

namespace layout {

// The child's rectangle for the client size `now`, from its rules and its
// rectangle at the client size `initial`.
RECT ComputeItemRect(HWND parent, const LayoutItem& item, SIZE initial, SIZE now);
// Computes and applies the child's rectangle.
void ApplyItemRule(HWND parent, const LayoutItem& item, SIZE initial, SIZE now);

// The window rectangle of a child in its parent's client coordinates.
bool GetChildRectIn(HWND parent, HWND child, RECT& rect);
// Moves a child vertically by dy pixels without resizing it.
bool OffsetChild(HWND parent, HWND child, int dy);

}  // namespace layout
