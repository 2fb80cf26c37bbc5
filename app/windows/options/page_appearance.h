// The appearance page: the window style and colour theme of every window,
// and how the popup window behaves and looks. Every Apply tells the
// application window to re-skin: with a new theme (code 9) or not (10).
#pragma once

#include <windows.h>

#include <string>

#include "app/windows/options/page.h"
#include "resources/resource.h"
#include "ui/controls/color_button.h"

namespace windows {

// The popup's transparency as the page shows it (percent, 0 to 90) and as
// the settings store it (opacity, 255 opaque).
uint8_t TransparencyPercentToOpacity(unsigned percent);
unsigned OpacityToTransparencyPercent(uint8_t opacity);

class PageAppearance : public Page<IDD_PAGE_APPEARANCE> {
 public:
  // Shown for the built-in theme; not localized.
  static constexpr wchar_t kDefaultThemeText[] = L"--- Default ---";

  void OnInit() override;
  void OnDestroy() override;
  void OnCommand(HWND control, UINT code, WPARAM wparam) override;
  void OnApply() override;

 protected:
  bool OnPageMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  // "Themes" beside the program; tests name a folder of their own.
  virtual std::wstring ThemesFolder() const;

 private:
  void FillThemes();
  void EnableColorButtons();
  void ShowSecondsLabel();
  void SetIconTooltips(bool updateOnly);

  ColorButton colorBack_;
  ColorButton colorText_;
  ColorButton colorFrame_;
};

}  // namespace windows
