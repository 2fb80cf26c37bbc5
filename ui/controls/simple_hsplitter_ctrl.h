// The bar between an upper and a lower pane: dragging it gives height to one
// pane and takes it from the other. The position is the upper pane's height.
#pragma once

#include <windows.h>

#include "platform/gui/window.h"
#include "platform/win/unique_handle.h"

namespace controls {

constexpr wchar_t kSimpleHSplitterClass[] = L"Verbalynx_SimpleHSplitterCtrl";
// Larger than any window: the position is cut to the maximum.
constexpr int kSplitterMaxPosition = 10000;

class SimpleHSplitterCtrl : public wingui::Window {
 public:
  SimpleHSplitterCtrl();

  // A child of the parent at the rectangle (parent client coordinates).
  bool Create(HWND parent, const RECT& rect, UINT id = 0);
  // Without a lower pane the splitter's bounds reach the parent's bottom edge.
  void SetPanes(HWND upper, HWND lower);
  void SetMinHeights(int upper, int lower) {
    minUpper_ = upper;
    minLower_ = lower;
  }

  int GetPosition() const;
  // Screen coordinates: the room below the splitter that moving it shares out.
  void GetBounds(RECT& bounds) const;
  int GetMaxPosition() const;
  // A negative height means half the maximum.
  void SetPosition(int height);
  void MoveBy(int dy);

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void MoveBy(int dy, RECT upper, const RECT& bounds);
  void Paint(HDC dc, const RECT& client);
  int ScreenY(LPARAM lparam) const;
  RECT UpperRect() const;

  HWND upper_ = nullptr;
  HWND lower_ = nullptr;
  int lastY_ = 0;
  HCURSOR cursor_ = nullptr;
  int minUpper_ = 0;
  int minLower_ = 0;
};

}  // namespace controls
