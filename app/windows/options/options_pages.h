// The pages of the options window in list order: each with its caption's
// language-pack window id and English default, and the page object itself
// once that page exists.
#pragma once

#include <memory>
#include <vector>

#include "app/windows/options/page.h"

namespace windows {

struct OptionsPageEntry {
  // Null for a page that has none yet: it is listed, and selecting it shows
  // nothing.
  std::unique_ptr<PageBase> page;
  int windowId = 0;
  const wchar_t* caption = L"";
};

constexpr int kOptionsPageCount = 9;

// The program's nine pages, fresh objects for one options window.
std::vector<OptionsPageEntry> CreateOptionsPages();

}  // namespace windows
