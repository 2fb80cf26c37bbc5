/*
 * Builds the strings for the dictionary page without touching the browser. GetDictionaryPageColors
 * reads the theme once and fills in unset colours, and the style builders derive their shades from
 * that result. Names, links and icon addresses are escaped as they are joined into a card, while
 * the card's body is inserted unchanged and must have been filtered before.
 */
#include "app/windows/dictionary_page_html.h"

#include <cstdlib>
#include <cwchar>

#include "foundation/locale/localized_format.h"
#include "ui/theme/color_theme.h"

namespace windows {

namespace {

// The limit is inclusive: 91 is near 31, 92 is not.
bool Near(int value, int target) { return std::abs(value - target) <= 60; }

COLORREF Darker(COLORREF color, int amount) { return theme::AdjustLuminance(color, -amount); }

COLORREF OrSystem(COLORREF color, int systemIndex) {
  return color == theme::kNoColor ? ::GetSysColor(systemIndex) : color;
}

}  // namespace

std::wstring FormatHtmlColor(COLORREF color) {
  // Exactly enough for "#1e79c7" and its terminator. The channels are printed one by one because a
  // COLORREF keeps red in its lowest byte.
  wchar_t text[8];
  swprintf(text, 8, L"#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

DictionaryPageColors GetDictionaryPageColors(const theme::ColorTheme& theme) {
  const theme::EditColors& edit = theme.GetEditColors(theme::kStateNormal);
  DictionaryPageColors colors;
  colors.editBack = OrSystem(edit.Back(), COLOR_WINDOW);
  colors.editText = OrSystem(edit.Text, COLOR_WINDOWTEXT);
  colors.clientBack = OrSystem(theme.ClientBackColor(), COLOR_BTNFACE);
  return colors;
}

COLORREF GetDictionaryLinkColor(COLORREF back) {
  // All three channels must be near. RGB(0, 120, 215) differs by 31, 1 and 16 and gets amber;
  // white is 224 away in red and gets blue.
  if (Near(GetRValue(back), 31) && Near(GetGValue(back), 121) && Near(GetBValue(back), 199))
    return RGB(255, 204, 51);
  return RGB(30, 121, 199);
}

std::wstring GetDictionaryBodyBackground(const DictionaryPageColors& colors) {
  return FormatHtmlColor(Darker(colors.editBack, 14));
}

std::wstring BuildDictionaryStyleSheet(const DictionaryPageColors& colors) {
  const COLORREF back = colors.editBack;
  const std::wstring link = FormatHtmlColor(GetDictionaryLinkColor(back));
  const std::wstring text = FormatHtmlColor(colors.editText);
  const std::wstring b = FormatHtmlColor(back);
  const std::wstring b17 = FormatHtmlColor(Darker(back, 17));
  const std::wstring b23 = FormatHtmlColor(Darker(back, 23));
  const std::wstring b31 = FormatHtmlColor(Darker(back, 31));
  const std::wstring client = FormatHtmlColor(colors.clientBack);
  // The four border colours stand for top, right, bottom and left, so the card's edge is lightest
  // at the top and darkest at the bottom. Hovering over the button swaps its two colours.
  return L"a:link,a:visited{color:" + link + L"}body{color:" + text +
         L"}.vx-read-more{background:" + link + L";color:" + b +
         L"}.vx-read-more:hover{background:" + b + L";color:" + link + L"}.vx-card{background:" +
         b + L";border-color:" + b17 + L" " + b23 + L" " + b31 + L" " + b23 +
         L"}.vx-navigation{background:" + client + L";border-right: 1px solid " + b23 + L"}";
}

std::wstring BuildDictionaryCardHtml(const DictionaryCard& card) {
  const std::wstring id = std::to_wstring(card.id);
  // Escaped before the link is wrapped around it, so that the anchor's own markup survives.
  std::wstring title = EscapeHtml(card.name);
  if (!card.link.empty()) {
    title = L"<a class=\"vx-link-browser\" href=\"" + EscapeHtml(card.link) +
            L"\" title=\"Open in browser\">" + title + L"</a>";
  }
  // The id ties the card's parts together: service 7 gets vx-s7, vx-h7, vx-d7 and vx-l7, and its
  // handlers pass 7 to the page's script.
  std::wstring html = L"<div id=\"vx-s" + id + L"\" class=\"vx-card\">";
  html += L"<div id=\"vx-h" + id + L"\" class=\"vx-header\" ondblclick=\"toggle(" + id +
          L")\" onselectstart=\"return false\">";
  html += L"<img src=\"" + EscapeHtml(card.iconUrl) + L"\" style=\"vertical-align: middle\">&nbsp;";
  html += title + L"</div>";
  html += L"<div id=\"vx-d" + id + L"\" class=\"vx-data\">";
  html += L"<input type=\"button\" id=\"vx-l" + id +
          L"\" class=\"vx-read-more\" value=\"READ MORE\" onclick=\"fullEntry(" + id +
          L"); return false;\">";
  html += card.body;
  html += L"</div></div>";
  return html;
}

std::wstring BuildNoResultsHtml(const std::wstring& pattern, const std::wstring& text) {
  // Escaping comes after the formatting, so it covers the pattern and the inserted text once each.
  return EscapeHtml(FormatLocalizedText(pattern, {text}));
}

std::wstring MakeFileUrl(const std::wstring& path) {
  std::wstring url = L"file:///";
  for (wchar_t c : path) {
    switch (c) {
      case L'\\':
        url += L'/';
        break;
      case L'%':
        url += L"%25";
        break;
      case L'#':
        url += L"%23";
        break;
      case L'?':
        url += L"%3F";
        break;
      default:
        url += c;
    }
  }
  return url;
}

}  // namespace windows
