// The slowly scrolling credits of the about window: a static control whose
// text moves up a pixel at a time, leaves at the top and comes back from the
// bottom. A click stops or resumes it; the text can be dragged and wheeled.
#pragma once

#include <windows.h>

#include <string>

#include "platform/gui/control_subclass.h"

namespace controls {

constexpr UINT_PTR kAnimTextTimer = 1;
constexpr UINT kAnimTextInterval = 50;

class AnimTextCtrl : public wingui::ControlSubclass {
 public:
  // The text starts just below the visible area.
  void SetText(const std::wstring& text);
  // From the top, scrolling.
  void Restart();
  void Stop();
  void Pause();
  // Scrolls again when auto-scroll is on, or always when forced.
  void Resume(bool force);
  // The wheel data of WM_MOUSEWHEEL: whole notches move by lines.
  void Wheel(WPARAM wheelData);

  int offset() const { return offset_; }
  int textHeight() const { return textHeight_; }
  int lineHeight() const { return lineHeight_; }
  bool autoScroll() const { return autoScroll_; }
  bool dragging() const { return dragging_; }

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void ScrollStep(bool advance);
  void Paint(HDC dc, const RECT& client);
  POINT ScreenPoint(LPARAM lparam) const;

  std::wstring text_;
  int textHeight_ = 0;
  // The client y of the text's top line.
  int offset_ = 0;
  POINT last_ = {};
  POINT press_ = {};
  bool dragging_ = false;
  int lineHeight_ = 0;
  bool autoScroll_ = true;
};

}  // namespace controls
