// The colour swatch buttons of the appearance options: the caption on the
// left, the colour on the right; a click opens the colour dialog.
#pragma once

#include <windows.h>

#include "platform/gui/control_subclass.h"

namespace windows {

class ColorButton : public wingui::ControlSubclass {
 public:
  void SetColor(COLORREF color);
  COLORREF GetColor() const { return color_; }

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  // Paints the control into the context; the window paints through it.
  void Paint(HDC dc, const RECT& client);

  // The custom colours of the colour dialog, kept for the whole run.
  static COLORREF* CustomColors();

  // Where the caption and the swatch go in a client area of that size for a
  // caption of that width.
  static RECT CaptionRect(int width, int height, int captionWidth);
  static RECT SwatchRect(int width, int height, int captionWidth);

 protected:
  // Shows the colour dialog; true with the colour chosen on OK.
  virtual bool RunColorDialog(COLORREF& color);

 private:
  void Choose();

  COLORREF color_ = 0;
};

}  // namespace windows
