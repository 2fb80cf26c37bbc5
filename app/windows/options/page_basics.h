// The first options page: start with Windows, the interface language, the
// font and text size of the text panes, the languages of automatic
// detection and speech input, and the history switches.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/windows/options/page.h"
#include "foundation/locale/language_pack.h"
#include "resources/resource.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/languages_combo.h"

namespace windows {

// The text sizes offered, in their order.
extern const int kTextSizes[16];

// The item text of a language pack: its name, then " - " and its native
// name when that says something more.
std::wstring LanguagePackDisplayText(const LanguagePack& pack);

// The text size to store: the selected item's number, or the stored size
// while no item is selected (a stored size that no item offers is kept).
int TextSizeToApply(std::optional<std::wstring> selectedText, int stored);

class PageBasics : public Page<IDD_PAGE_BASICS> {
 public:
  static constexpr const wchar_t* kDefaultFontItem = L"--- Default ---";

  void OnInit() override;
  void OnDestroy() override;
  void OnCommand(HWND control, UINT code, WPARAM wparam) override;
  void OnApply() override;

 private:
  void FillInterfaceLanguages();
  void FillFonts();
  void FillTextSizes();
  void FillLanguages();
  void EnableHistoryDetails();
  void ApplyInterfaceLanguage();
  void ApplyFont();
  void ApplyLanguages();
  void ApplyHistory();

  controls::ComboBox interfaceLanguages_;
  controls::ComboBox fonts_;
  controls::ComboBox textSizes_;
  controls::LanguagesComboSimple firstLanguage_;
  controls::LanguagesComboSimple secondLanguage_;
  controls::LanguagesComboSimple speechLanguage_;
  // The packs the interface-language items point at.
  std::vector<std::unique_ptr<LanguagePack>> packs_;
};

}  // namespace windows
