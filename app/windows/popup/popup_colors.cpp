/*
 * Picks the colours a popup paints with: the user's settings under the default theme, otherwise
 * the theme's window colours, where an unset caption or frame falls back to the window's back
 * colour and then to the system's button face.
 */
#include "app/windows/popup/popup_colors.h"

#include "foundation/settings/options.h"
#include "ui/theme/color_theme.h"

namespace windows {
namespace {

COLORREF FirstSet(COLORREF first, COLORREF second) {
  if (first != theme::kNoColor) return first;
  if (second != theme::kNoColor) return second;
  return ::GetSysColor(COLOR_BTNFACE);
}

}  // namespace

void GetPopupColors(COLORREF& back, COLORREF& caption, COLORREF& frame, COLORREF& text) {
  const theme::ColorTheme& current = *theme::GetColorTheme();
  if (current.IsDefault()) {
    const Options& options = GetOptions();
    back = caption = static_cast<COLORREF>(options.color_back);
    frame = static_cast<COLORREF>(options.color_frame);
    text = static_cast<COLORREF>(options.color_text);
    return;
  }
  const theme::WindowColors& window = current.GetWindowColors(theme::kStateNormal);
  // There is no second choice here, so an unset back colour goes straight to the button face.
  back = FirstSet(window.Back, theme::kNoColor);
  caption = FirstSet(window.Caption, window.Back);
  frame = FirstSet(window.Border, window.Back);
  text = window.Text;
}

}  // namespace windows
