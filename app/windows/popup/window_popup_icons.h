// The tiny bar shown beside the pointer after a mouse selection in another
// program: the program's icon, unfolding into a row of actions (translate,
// dictionary, listen, copy, replace) while the pointer rests on it. It never
// takes the focus and hides itself shortly after the pointer has left.
#pragma once

#include <windows.h>

#include <vector>

#include "app/windows/popup/window_popup_base.h"
#include "services/providers/text_player_observer.h"

namespace windows {

constexpr int kIconBarAutoHideDelay = 2;
constexpr int kIconBarCellDesign = 22;

// The foreground class under which the bar goes above and left of the pointer.
constexpr wchar_t kOperaWindowClass[] = L"OperaWindowClass";

enum IconBarCell : int {
  kIconBarTranslate = 0,
  kIconBarDictionary = 1,
  kIconBarListen = 2,
  kIconBarCopy = 3,
  kIconBarReplace = 4,
};

// The cells of the bar, left to right, for a "PopupIcons" value: translate
// always, then each action whose bit is set.
std::vector<IconBarCell> GetIconBarCells(int popupIcons);

class WindowPopupIcons : public WindowPopupBase, public common::TextPlayerObserver {
 public:
  WindowPopupIcons() = default;
  ~WindowPopupIcons() override;

  // Creates the bar when needed and shows it beside the pointer, folded.
  void ShowAtCursor(HWND requestWindow);

  int cellSize() const { return cell_; }
  // Paints the bar at the client size into the context; the window paints
  // through it.
  void Paint(HDC dc, const RECT& client);

  // Text player (any thread): the listen icon is redrawn.
  void OnPlaybackStarted() override;
  void OnPlaybackStopped() override;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  void OnHoverStart() override;
  void OnHoverEnd() override;

 private:
  void OnClick(int x);
  void RunCell(IconBarCell cell);
  void Redraw();

  int cell_ = 0;
  bool observing_ = false;
};

}  // namespace windows
