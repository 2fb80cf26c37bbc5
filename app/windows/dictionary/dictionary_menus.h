// The dictionary window's two menus: the one under its menu button and the
// one that replaces the browser's own on the page. Both are built in code and
// take their texts from the language pack.
#pragma once

#include <windows.h>

#include "app/windows/menus/menu.h"

class Options;

namespace windows {

// The menu button's commands.
constexpr UINT kDictionaryClearHistory = 10;
constexpr UINT kDictionaryShowServicesPane = 20;
constexpr UINT kDictionaryExactSearch = 30;
constexpr UINT kDictionaryOptions = 40;

// The page's commands; the first three are the browser's own.
constexpr UINT kBrowserSelectAll = 31;
constexpr UINT kBrowserCopy = 15;
constexpr UINT kBrowserPrint = 27;
constexpr UINT kBrowserTranslate = 30000;
constexpr UINT kBrowserSearch = 30001;
constexpr UINT kBrowserListen = 30002;

class DictionaryMenu : public Menu {
 public:
  bool Fill(const Options& options);
};

class DictionaryBrowserMenu : public Menu {
 public:
  // The items that act on the selection are greyed without one.
  bool Fill(bool hasSelection);
};

}  // namespace windows
