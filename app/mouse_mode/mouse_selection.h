// Mouse mode: presses and releases of the primary button, seen through raw
// input while any program is in front, turned into text selections (a drag
// or a double click) inside one window.
#pragma once

#include <windows.h>

#include <functional>

namespace windows {

struct MouseEvent {
  POINT point{};
  DWORD tick = 0;
  HWND window = nullptr;
  RECT rect{};
};

enum class MouseSelectionKind { kNone, kDrag, kDoubleClick };

// The primary button's message for raw button flags: 513 for a press, 514
// for a release, 0 for anything else.
UINT RawButtonToMessage(USHORT buttonFlags, bool swappedButtons);

class MouseSelection {
 public:
  // Whether capture is off for a window (the exception list).
  using ExclusionTest = std::function<bool(HWND)>;

  MouseSelection() = default;

  // A press over a window that may show a selection; a press over the
  // window to skip, an excluded one or none is forgotten.
  void Press(const MouseEvent& event, HWND skipWindow, const ExclusionTest& excluded);
  // What the release finishes, if anything.
  MouseSelectionKind Release(const MouseEvent& event, bool smartDetection);

  const MouseEvent& press() const { return press_; }

 private:
  bool InScrollBar(const RECT& rect, POINT a, POINT b);

  MouseEvent press_;
  MouseEvent lastClick_;
  int scrollWidth_ = -1;
  int scrollHeight_ = -1;
};

}  // namespace windows
