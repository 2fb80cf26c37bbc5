/*
 * Creates all options pages in one fixed order, in two steps: the table gives each entry its
 * window id and caption, then the page objects are put in by index. The position in the vector is
 * the page's number; the window ids follow another order.
 */
#include "app/windows/options/options_pages.h"

#include "app/windows/options/page_advanced.h"
#include "app/windows/options/page_appearance.h"
#include "app/windows/options/page_basics.h"
#include "app/windows/options/page_connection.h"
#include "app/windows/options/page_exceptions.h"
#include "app/windows/options/page_hot_keys.h"
#include "app/windows/options/page_languages.h"
#include "app/windows/options/page_services.h"
#include "app/windows/options/page_updates.h"

namespace windows {

std::vector<OptionsPageEntry> CreateOptionsPages() {
  struct Listing {
    int windowId;
    const wchar_t* caption;
  };
  // "OptionsPageIndex" and WM_SHOW_OPTIONS count pages in this order.
  static constexpr Listing kListing[kOptionsPageCount] = {
      {10, L"Basics"},     {16, L"Hot keys"},  {11, L"Connection"},
      {12, L"Services"},   {13, L"Languages"}, {14, L"Appearance"},
      {15, L"Exceptions"}, {17, L"Advanced"},  {18, L"Updates"},
  };
  // The table's length is fixed by the page count: a row too many does not compile, while a
  // missing one would leave an entry with id 0 and no caption.
  std::vector<OptionsPageEntry> pages;
  pages.reserve(kOptionsPageCount);
  for (const Listing& listing : kListing) {
    OptionsPageEntry entry;
    entry.windowId = listing.windowId;
    entry.caption = listing.caption;
    pages.push_back(std::move(entry));
  }
  // Each index must match its table row: index 1 is "Hot keys" with id 16, and index 2 is
  // "Connection" with id 11. Moving a row means moving its page here too.
  pages[0].page = std::make_unique<PageBasics>();
  pages[1].page = std::make_unique<PageHotkeys>();
  pages[2].page = std::make_unique<PageInternet>();
  pages[3].page = std::make_unique<PageServices>();
  pages[4].page = std::make_unique<PageLanguages>();
  pages[5].page = std::make_unique<PageAppearance>();
  pages[6].page = std::make_unique<PageExceptions>();
  pages[7].page = std::make_unique<PageAdvanced>();
  pages[8].page = std::make_unique<PageUpdates>();
  return pages;
}

}  // namespace windows
