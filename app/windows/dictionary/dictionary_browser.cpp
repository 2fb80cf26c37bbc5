/*
 * Creates the web control; the result covers creation only, not the navigation.
 */
#include "app/windows/dictionary/dictionary_browser.h"

namespace windows {

bool WebDictionaryBrowser::Create(HWND parent) {
  if (!control_.Create(parent)) return false;
  control_.Navigate(L"about:blank");
  return true;
}

}  // namespace windows
