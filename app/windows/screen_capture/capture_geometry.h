// The arithmetic of the screen-capture window's selection: its handles,
// resizing by a handle, the arrow-key steps and where the command bar and
// the size label go. Everything is in the window's client coordinates.
#pragma once

#include <windows.h>

namespace windows::capture {

// Handles are numbered clockwise from the top-left corner; 0 is none.
constexpr int kHandleCount = 8;

RECT NormalizeRect(const RECT& rect);
bool IsEmptySelection(const RECT& rect);
// The centre of the handle on the normalised rectangle.
POINT HandlePoint(const RECT& rect, int handle);
// The handle whose square (its point ± the half size) holds the point.
int HitHandle(const RECT& rect, POINT point, int halfSize);
// Moves the edges the handle stands for to the point.
void ResizeByHandle(RECT& rect, int handle, POINT point);
// Moves the rectangle by the offset and keeps it inside the bounds, cutting
// off what sticks out.
RECT OffsetAndClip(const RECT& rect, int dx, int dy, const RECT& bounds);

// The top-left corner of a bar of that size for a non-empty selection.
POINT PlaceBar(const RECT& selection, SIZE bar, const RECT& screen, int gap);

// The top-left corner of the size label: above the selection when there is
// room for it and three paddings, else inside its corner.
POINT PlaceSizeLabel(const RECT& selection, SIZE label, int padding);

// One arrow key on the selection; false when it stayed as it was.
bool StepSelection(RECT& selection, UINT key, bool shift, const RECT& screen);

}  // namespace windows::capture
