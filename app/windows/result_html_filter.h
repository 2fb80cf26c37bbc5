// The results of online services are HTML that the dictionary page shows as
// markup. The page is the program's own, loaded from its resources, so
// anything in a result that could run code there (scripts, event handlers,
// script addresses, embedded objects, style expressions) is taken out while
// the formatting stays.
#pragma once

#include <string>
#include <string_view>

namespace windows {

std::wstring FilterResultHtml(std::wstring_view html);

// True for an address that may stand in a link or image of a result: a
// relative one, or one of the web, mail and internal-link schemes.
bool IsSafeResultUrl(std::wstring_view url);

}  // namespace windows
