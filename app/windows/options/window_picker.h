// The exception editor's window picker: a button the user drags onto any
// window on the screen. While the mouse is held the cursor is a cross, the
// window under it gets an inverted frame, and the button's parent hears the
// window's class and program name with WM_WINDOW_PICKED.
#pragma once

#include <windows.h>

#include "platform/gui/control_subclass.h"

namespace windows {

class InfoCaptureButton : public wingui::ControlSubclass {
 public:
  ~InfoCaptureButton() override;

  bool dragging() const { return dragging_; }
  // Ends a pick under way as a release would; for an owner that goes.
  void CancelPick() {
    if (dragging_) EndPick();
  }
  HWND picked() const { return picked_; }

  // Inverts a frame just inside the window's edge; drawing it twice leaves
  // the window as it was.
  static void Highlight(HWND window);

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void BeginPick();
  void Track(POINT screen);
  void EndPick();

  HWND picked_ = nullptr;
  bool dragging_ = false;
  HCURSOR previousCursor_ = nullptr;
};

}  // namespace windows
