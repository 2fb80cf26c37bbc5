// The thin level meter that hangs below the speech button while speech input
// runs: a bar for the loudness of the microphone signal and, under it, a
// one-pixel line for the noise level. It never takes the focus.
#pragma once

#include <windows.h>

#include "platform/gui/window.h"

namespace windows {

constexpr wchar_t kSpeechLevelClass[] = L"Verbalynx_SpeechLevelWindow";
constexpr COLORREF kSpeechNoiseColor = RGB(234, 82, 36);

class SpeechLevelWindow : public wingui::Window {
 public:
  SpeechLevelWindow();
  ~SpeechLevelWindow() override;

  // Creates the hidden meter owned by the main window, unless it exists.
  bool Create(HWND mainWindow);
  void Destroy();
  // Both in percent, clamped to 0..100; repaints only when one changed.
  void SetLevels(int volume, int noise);
  // Shows the meter without activating it, its right edge at x and its top
  // just below y (screen coordinates).
  void Place(int x, int y);

  int volume() const { return volume_; }
  int noise() const { return noise_; }
  COLORREF backColor() const { return backColor_; }
  COLORREF barColor() const { return barColor_; }

 protected:
  void OnPaint() override;
  LRESULT OnEraseBackground(HDC) override { return 1; }

 private:
  COLORREF backColor_;
  COLORREF barColor_;
  int volume_ = 0;
  int noise_ = 0;
  int width_;
  int height_;
  int lineThickness_;
};

// The levels of a WM_SPEECH_LEVEL message: volume and noise in hundredths,
// each a signed integer in its parameter.
void DecodeSpeechLevels(WPARAM wparam, LPARAM lparam, int& volume, int& noise);

}  // namespace windows
