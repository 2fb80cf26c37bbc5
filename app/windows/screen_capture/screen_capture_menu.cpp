/*
 * Builds the popup menu of the capture window, either whole or as the OCR language list alone, and
 * returns the chosen command from Track. Language ids serve directly as command ids, which is why
 * the list is restricted to the range of IsOcrLanguageCommand. One of the two build methods has to
 * succeed before Track can show anything. The menu object owns the handles, so it must live until
 * Track returns.
 */
#include "app/windows/screen_capture/screen_capture_menu.h"

#include <mutex>
#include <string>

#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "services/providers/ocr_space_provider.h"

namespace windows {
namespace {

// Borrowed from the caller, which must keep the list alive until it sets another or null.
const std::vector<LanguageId>* testLanguages = nullptr;

const std::vector<LanguageId>& ProviderLanguages() {
  static std::vector<LanguageId> languages;
  static bool asked = false;
  // The answer is marked as taken only when a provider exists; until then the list is empty and
  // the next call tries again.
  if (!asked) {
    if (common::OcrSpaceProvider* provider = common::GetOcrProvider()) {
      provider->GetSupportedLanguages(languages);
      asked = true;
    }
  }
  return languages;
}

std::wstring ItemText(UINT id, const wchar_t* text, const wchar_t* shortcut) {
  std::wstring item = GetLocalizedMenuItemText(kCaptureMenuTextId, id, text);
  // Windows sets the text after a tab in its own column at the right of the menu.
  if (shortcut) item += std::wstring(L"\t") + shortcut;
  return item;
}

}  // namespace

// The range leaves out 0, which Track returns for no choice, and the named commands, which start
// at 110.
bool IsOcrLanguageCommand(UINT command) { return command >= 2 && command <= 73; }

void SetOcrLanguagesForTesting(const std::vector<LanguageId>* languages) {
  testLanguages = languages;
}

std::vector<LanguageId> OcrMenuLanguages() {
  const std::vector<LanguageId>& offered = testLanguages ? *testLanguages : ProviderLanguages();
  std::vector<LanguageId> languages;
  for (LanguageId id : offered)
    if (IsOcrLanguageCommand(id) && !GetOptions().IsLanguageDisabled(id)) languages.push_back(id);
  if (languages.empty()) languages.push_back(kLanguageEnglish);
  return languages;
}

// The caller owns the returned menu until it is attached to another one.
HMENU ScreenCaptureMenu::BuildLanguageMenu(LanguageId current) const {
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return nullptr;
  for (LanguageId id : OcrMenuLanguages()) {
    const std::wstring name = GetLanguageName(id);
    ::AppendMenuW(menu, MF_STRING, id, name.c_str());
  }
  const int count = ::GetMenuItemCount(menu);
  if (count > 0) {
    // Without the current language in the list no item is checked.
    MENUITEMINFOW info{sizeof(info)};
    // Reading and writing the type alone leaves the id and text of the item untouched.
    info.fMask = MIIM_FTYPE;
    for (int i = 0; i < count; ++i) {
      ::GetMenuItemInfoW(menu, i, TRUE, &info);
      // The radio type draws a bullet in place of a tick, as fits a choice of one.
      info.fType |= MFT_RADIOCHECK;
      ::SetMenuItemInfoW(menu, i, TRUE, &info);
    }
    ::CheckMenuItem(menu, current, MF_BYCOMMAND | MF_CHECKED);
  }
  return menu;
}

bool ScreenCaptureMenu::BuildLanguages(LanguageId current) {
  menu_.reset(BuildLanguageMenu(current));
  languageMenu_ = menu_.get();
  return menu_.get() != nullptr;
}

bool ScreenCaptureMenu::Build(LanguageId current, bool hasSelection) {
  menu_.reset(::CreatePopupMenu());
  // The reset above destroyed the earlier menu along with its submenu, so the old handle must not
  // remain.
  languageMenu_ = nullptr;
  if (!menu_) return false;
  HMENU menu = menu_.get();
  HMENU languages = BuildLanguageMenu(current);
  if (languages) {
    const std::wstring text =
        GetLocalizedMenuItemText(kCaptureMenuTextId, kCaptureOcrLanguage, L"OCR language");
    // Once attached, the submenu is destroyed together with its parent. If attaching fails, nobody
    // else would free it, so it is destroyed here; the rest of the menu is still built.
    if (::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(languages), text.c_str()))
      languageMenu_ = languages;
    else
      ::DestroyMenu(languages);
  }
  const UINT grey = hasSelection ? MF_ENABLED : MF_GRAYED;
  struct Item {
    UINT id;
    const wchar_t* text;
    const wchar_t* shortcut;
    // Marks the items that stay enabled without a selection.
    bool always;
  };
  static constexpr Item kItems[] = {
      {kCaptureTranslate, L"Translate", L"Enter", false},
      {0, nullptr, nullptr, false},
      {kCaptureCopyImage, L"Copy image", L"Ctrl+C", false},
      {kCaptureCopyText, L"Copy text", L"Ctrl+Shift+C", false},
      {kCaptureSaveImage, L"Save image", L"Ctrl+S", false},
      {kCaptureEditImage, L"Edit image", L"Ctrl+Shift+S", false},
      {0, nullptr, nullptr, false},
      {kCaptureSelectAll, L"Select all", L"Ctrl+A", true},
      {kCaptureClearSelection, L"Clear selection", L"Del", false},
      {0, nullptr, nullptr, false},
      {kCaptureClose, L"Close", L"Esc", true},
  };
  for (const Item& item : kItems) {
    // Id 0 stands for a separator.
    if (!item.id) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::wstring text = ItemText(item.id, item.text, item.shortcut);
    ::AppendMenuW(menu, MF_STRING | (item.always ? MF_ENABLED : grey), item.id, text.c_str());
  }
  return true;
}

UINT ScreenCaptureMenu::Track(HWND owner, POINT screen, UINT flags) const {
  if (!menu_) return 0;
  // TPM_RETURNCMD makes the call wait and return the chosen id instead of sending WM_COMMAND to
  // the owner. The point is in screen coordinates.
  return static_cast<UINT>(::TrackPopupMenu(menu_.get(), flags | TPM_RETURNCMD | TPM_NONOTIFY,
                                            screen.x, screen.y, 0, owner, nullptr));
}

}  // namespace windows
