// A top-level window for the mix-in tests: it records the messages that
// reach its own handlers and may be sized beyond the screen.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/gui/window.h"

namespace ui_tests {

class TopWindow : public wingui::Window {
 public:
  ~TopWindow() override { Destroy(); }
  HWND CreateAt(int x, int y, int width, int height, DWORD style = WS_POPUP);

  size_t Count(UINT msg) const { return std::count(messages.begin(), messages.end(), msg); }

  std::vector<UINT> messages;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

// Dispatches messages for about the given time (for checks that something
// does not happen meanwhile).
void PumpFor(DWORD milliseconds);

}  // namespace ui_tests
