// The pieces of HTML and style that the dictionary page is filled with. Every
// text from a service, a dictionary or a language pack is escaped here; only
// a service's result goes in as markup, through the result filter.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "foundation/service_registry/service_info.h"
#include "foundation/text/html_escape.h"

namespace theme {
class ColorTheme;
}

namespace windows {

// Text and attribute values of the page: & < > " ' as references, the
// escaping every piece of HTML uses.
using ::EscapeHtml;

// "#rrggbb".
std::wstring FormatHtmlColor(COLORREF color);

// The colours the page takes from the theme.
struct DictionaryPageColors {
  COLORREF editBack = 0;    // B: the normal edit background
  COLORREF editText = 0;    // T: the normal edit text
  COLORREF clientBack = 0;  // the client background of windows
};
// The current values of the theme; unset colours are the system's.
DictionaryPageColors GetDictionaryPageColors(const theme::ColorTheme& theme);

// Amber on backgrounds near the blue of links, else that blue.
COLORREF GetDictionaryLinkColor(COLORREF editBack);
// The body background: the edit background a little darker.
std::wstring GetDictionaryBodyBackground(const DictionaryPageColors& colors);
// The style sheet added to the page's head.
std::wstring BuildDictionaryStyleSheet(const DictionaryPageColors& colors);

// One card: a service's answer under its icon and name.
struct DictionaryCard {
  ServiceId id = 0;
  std::wstring name;
  // The address of the icon image; empty for none.
  std::wstring iconUrl;
  // A web address the name links to; empty for none.
  std::wstring link;
  // The service's result as HTML, already filtered.
  std::wstring body;
};
std::wstring BuildDictionaryCardHtml(const DictionaryCard& card);

// The line shown when no service answered: the language pack's text with the
// looked-up text in place of its "%s".
std::wstring BuildNoResultsHtml(const std::wstring& pattern, const std::wstring& text);

// "file:///" and the path, with forward slashes and the characters that would
// end the path part of an address written as %-escapes.
std::wstring MakeFileUrl(const std::wstring& path);

}  // namespace windows
