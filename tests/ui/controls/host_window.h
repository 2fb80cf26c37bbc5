// The parent of the controls under test: a top-level window that records the
// program's own messages reaching it, with copies of what their pointers
// showed during the call.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/gui/window.h"
#include "ui/controls/button_info.h"

namespace controls_test {

struct Notice {
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  // The id of the button record the message carried, when it carried one.
  int buttonId = -1;
  // The mouse button of a push-strip click.
  int mouseButton = -1;
  HWND control = nullptr;
};

class HostWindow : public wingui::Window {
 public:
  ~HostWindow() override { Destroy(); }
  // A hidden popup with a client area of that size.
  HWND CreateHost(int width, int height);

  std::vector<Notice> Take(UINT msg);
  size_t Count(UINT msg) const;
  void Clear() { notices.clear(); }

  std::vector<Notice> notices;
  // The answer to WM_SPLITTER_DBLCLK.
  LRESULT dblclkAnswer = 0;
  // Filled in on WM_PAINT_BACKGROUND unless negative.
  COLORREF backgroundColor = static_cast<COLORREF>(-1);
  // Runs inside the handler of any recorded message.
  std::function<void(const Notice&)> onNotice;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

// A mouse message posted with the client point, then the queue dispatched.
void PostMouse(HWND window, UINT msg, int x, int y, WPARAM keys = 0);
void Click(HWND window, int x, int y, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP);

// A 32-bit bitmap selected into a memory context, read back pixel by pixel.
class Canvas {
 public:
  Canvas(int width, int height);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas();
  HDC dc() const { return dc_; }
  RECT rect() const { return RECT{0, 0, width_, height_}; }
  COLORREF Pixel(int x, int y) const { return ::GetPixel(dc_, x, y); }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace controls_test
