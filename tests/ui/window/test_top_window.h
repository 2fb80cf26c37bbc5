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

// Dispatches this thread's messages until none is left.
void PumpMessages();
// Dispatches messages for about the given time.
void PumpFor(DWORD milliseconds);
// Dispatches messages until done() or the time limit; the result of done().
template <class Done>
bool PumpUntil(Done done, DWORD limit = 5000) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > limit) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    PumpMessages();
  }
  return true;
}

}  // namespace ui_tests
