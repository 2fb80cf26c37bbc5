/*
 * Fills two popup menus item by item, asking for each text by number with an English one given
 * alongside. Fill adds nothing and returns false when the menu cannot be created.
 */
#include "app/windows/dictionary/dictionary_menus.h"

#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"

namespace windows {
namespace {

constexpr int kDictionaryMenuTexts = 9;
constexpr int kBrowserMenuTexts = 6;

}  // namespace

bool DictionaryMenu::Fill(const Options& options) {
  if (!Create()) return false;
  const MenuText text(kDictionaryMenuTexts);
  AppendItem(kDictionaryClearHistory, text(10, L"Clear history"), options.enable_history);
  // The shortcut follows the translated text; the tab sets it in a column of its own.
  AppendItem(kDictionaryShowServicesPane, text(20, L"Show services pane") + L"\tCtrl+F3", true,
             options.dictionary_show_services_pane);
  AppendItem(kDictionaryExactSearch, text(30, L"Exact search"), true,
             options.dictionary_exact_search);
  AppendItem(kDictionaryOptions, text(40, L"Options"));
  return true;
}

bool DictionaryBrowserMenu::Fill(bool hasSelection) {
  if (!Create()) return false;
  // The numbers passed to text are not the command ids: Select All is text 10 but command 31.
  const MenuText text(kBrowserMenuTexts);
  AppendItem(kBrowserSelectAll, text(10, L"Select All"));
  AppendItem(kBrowserCopy, text(20, L"Copy"), hasSelection);
  AppendItem(kBrowserPrint, text(30, L"Print..."));
  AppendSeparator();
  AppendItem(kBrowserTranslate, text(40, L"Translate"), hasSelection);
  AppendItem(kBrowserSearch, text(50, L"Search"), hasSelection);
  AppendItem(kBrowserListen, text(60, L"Listen"), hasSelection);
  return true;
}

}  // namespace windows
