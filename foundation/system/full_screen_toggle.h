// Switches a window between its normal frame and covering its monitor.
#pragma once

#include <windows.h>

class FullScreenToggle {
 public:
  explicit FullScreenToggle(HWND window = nullptr) : window_(window) {}

  void SetWindow(HWND window) { window_ = window; }
  // Nothing happens when the state does not change.
  void SetFullScreen(bool on);
  bool IsFullScreen() const { return fullScreen_; }

 private:
  HWND window_;
  bool fullScreen_ = false;
  LONG_PTR savedStyle_ = 0;
  LONG_PTR savedExStyle_ = 0;
  RECT savedRect_ = {};
};
