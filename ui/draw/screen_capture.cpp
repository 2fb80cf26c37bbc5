/*
 * Measures the virtual screen, then copies it from the desktop window's context into a new bitmap.
 * The metrics come through a function pointer, so a caller can supply its own figures in place of
 * the system's.
 */
#include "ui/draw/screen_capture.h"

#include "platform/win/unique_handle.h"

namespace ui {
namespace {

int RealMetric(int index) { return ::GetSystemMetrics(index); }

}  // namespace

RECT GetVirtualScreenRect(SystemMetricSource metric) {
  if (!metric) metric = &RealMetric;
  RECT rect = {};
  if (metric(SM_CMONITORS) != 0) {
    rect.left = metric(SM_XVIRTUALSCREEN);
    rect.top = metric(SM_YVIRTUALSCREEN);
    // The metrics give a width, not an edge: a left of -1920 and a width of 3840 end at 1920.
    rect.right = rect.left + metric(SM_CXVIRTUALSCREEN);
    rect.bottom = rect.top + metric(SM_CYVIRTUALSCREEN);
  } else {
    rect.right = metric(SM_CXSCREEN);
    rect.bottom = metric(SM_CYSCREEN);
  }
  return rect;
}

HBITMAP CaptureVirtualScreen(RECT& rect) {
  rect = GetVirtualScreenRect();
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return nullptr;
  HWND desktop = ::GetDesktopWindow();
  platform::WindowDc screen(desktop);
  if (!screen) return nullptr;
  platform::MemoryDc memory(::CreateCompatibleDC(screen.get()));
  platform::Bitmap bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
  if (!memory || !bitmap) return nullptr;
  {
    // The scope ends before the bitmap is handed out, as a bitmap can be selected into just one
    // context at a time. CAPTUREBLT brings layered windows into the picture.
    platform::SelectObjectScope select(memory.get(), bitmap.get());
    ::BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top,
             SRCCOPY | CAPTUREBLT);
  }
  return bitmap.release();
}

}  // namespace ui
