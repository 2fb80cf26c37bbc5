/*
 * Draws a small popup meter from two percent values. Create registers the class and makes the
 * window, still hidden; Place moves and shows it; SetLevels stores the levels and requests a
 * repaint, which OnPaint answers from the stored values alone. The window's size is scaled for the
 * DPI once, in the constructor, so Create and OnPaint work with the same height.
 */
#include "app/windows/speech_level/speech_level_window.h"

#include <algorithm>

#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "ui/draw/dpi.h"
#include "ui/draw/draw_util.h"
#include "ui/theme/color_theme.h"

namespace windows {
namespace {

bool RegisterSpeechLevelClass() {
  wingui::WindowClassInfo info;
  info.name = kSpeechLevelClass;
  info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  return wingui::RegisterWindowClass(info);
}

}  // namespace

SpeechLevelWindow::SpeechLevelWindow()
    : backColor_(::GetSysColor(COLOR_WINDOW)),
      barColor_(::GetSysColor(COLOR_HIGHLIGHT)),
      width_(ui::ScaleForDpi(100)),
      height_(ui::ScaleForDpi(7)),
      lineThickness_(ui::ScaleForDpi(1)) {}

SpeechLevelWindow::~SpeechLevelWindow() { Destroy(); }

bool SpeechLevelWindow::Create(HWND mainWindow) {
  if (IsWindow()) return true;
  if (!RegisterSpeechLevelClass()) return false;
  wingui::CreateArgs args;
  args.className = kSpeechLevelClass;
  args.parent = mainWindow;
  args.style = WS_POPUP;
  args.exStyle = WS_EX_NOACTIVATE;
  args.x = 0;
  args.y = 0;
  args.width = width_;
  args.height = height_;
  if (!Window::Create(args)) return false;
  // Until the window exists the system's window colour from the constructor stands in; the theme
  // is asked only after a successful creation.
  backColor_ = theme::GetColorTheme()->GetEditColors(theme::kStateNormal).Back();
  return true;
}

void SpeechLevelWindow::Destroy() {
  if (IsWindow()) Window::Destroy();
}

void SpeechLevelWindow::SetLevels(int volume, int noise) {
  volume = std::clamp(volume, 0, 100);
  noise = std::clamp(noise, 0, 100);
  if (volume == volume_ && noise == noise_) return;
  volume_ = volume;
  noise_ = noise;
  // No erase is requested because OnPaint fills the whole client area itself. Levels set before
  // Create are kept and appear with the first paint.
  if (IsWindow()) ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void SpeechLevelWindow::Place(int x, int y) {
  if (!IsWindow()) return;
  // The real width turns the right edge into a left one: for x = 500 and a window 100 wide, the
  // left edge is 400.
  const RECT rect = wingui::GetWindowRect(hwnd());
  ::SetWindowPos(hwnd(), nullptr, x - (rect.right - rect.left), y + ui::ScaleForDpi(1), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void SpeechLevelWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd(), &paint);
  if (!dc) return;
  const RECT client = wingui::GetClientRect(hwnd());
  const int h = height_;
  const int s = lineThickness_;
  ui::FillSolidRect(dc, client, backColor_);
  ui::FrameSolidRect(dc, RECT{0, 0, client.right, h - s}, barColor_);
  // One percent is one unscaled pixel of the 100-pixel width. At a scale of 1, volume 40 fills x 0
  // to 40 and y 0 to 6, leaving the bottom row to the noise line.
  ui::FillSolidRect(dc, 0, 0, ui::ScaleForDpi(volume_), h - s, barColor_);
  ui::FillSolidRect(dc, 0, h - s, ui::ScaleForDpi(noise_), h, kSpeechNoiseColor);
  ::EndPaint(hwnd(), &paint);
}

void DecodeSpeechLevels(WPARAM wparam, LPARAM lparam, int& volume, int& noise) {
  // A level below zero arrives as a negative integer: read the parameters
  // signed, so it clamps to 0 and not to 100.
  volume = static_cast<int>(static_cast<INT_PTR>(wparam));
  noise = static_cast<int>(lparam);
}

}  // namespace windows
