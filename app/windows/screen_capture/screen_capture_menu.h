// The screen-capture window's context menu and its OCR-language submenu,
// which button 0 of the command bar opens on its own.
#pragma once

#include <windows.h>

#include <vector>

#include "foundation/languages/language_table.h"
#include "platform/win/unique_handle.h"

namespace windows {

// The menu's command ids; 2 to 73 are OCR languages.
enum ScreenCaptureCommand : UINT {
  kCaptureOcrLanguage = 110,
  kCaptureTranslate = 120,
  kCaptureCopyImage = 130,
  kCaptureCopyText = 140,
  kCaptureSaveImage = 150,
  kCaptureEditImage = 160,
  kCaptureSelectAll = 170,
  kCaptureClearSelection = 180,
  kCaptureClose = 190,
};

constexpr int kCaptureMenuTextId = 10;

bool IsOcrLanguageCommand(UINT command);

// The OCR provider's languages less the disabled ones; English alone when
// none is left. The provider is asked only once per run.
std::vector<LanguageId> OcrMenuLanguages();
// Tests give the list the provider would answer; null asks it again.
void SetOcrLanguagesForTesting(const std::vector<LanguageId>* languages);

class ScreenCaptureMenu {
 public:
  ScreenCaptureMenu() = default;
  ScreenCaptureMenu(const ScreenCaptureMenu&) = delete;
  ScreenCaptureMenu& operator=(const ScreenCaptureMenu&) = delete;

  // The whole context menu; the selection items grey when it is empty.
  bool Build(LanguageId current, bool hasSelection);
  // Only the language list, for button 0.
  bool BuildLanguages(LanguageId current);

  // The command chosen (TPM_RETURNCMD), 0 when none.
  UINT Track(HWND owner, POINT screen, UINT flags = 0) const;

  HMENU menu() const { return menu_.get(); }
  HMENU languageMenu() const { return languageMenu_; }

 private:
  HMENU BuildLanguageMenu(LanguageId current) const;

  platform::Menu menu_;
  // Owned by menu_ once it is attached as a submenu, else the same as menu_.
  HMENU languageMenu_ = nullptr;
};

}  // namespace windows
