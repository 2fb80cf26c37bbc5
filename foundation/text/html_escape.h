// Text put into HTML. Each caller picks what its place in the markup needs
// rewritten; every other character is copied as it stands.
#pragma once

#include <string>
#include <string_view>

// What is rewritten, as bits.
constexpr unsigned kEscapeAmpersands = 1;     // & as &amp;
constexpr unsigned kEscapeAngleBrackets = 2;  // < and > as &lt; and &gt;
constexpr unsigned kEscapeDoubleQuotes = 4;   // " as &quot;
constexpr unsigned kEscapeApostrophes = 8;    // ' as &#39;
constexpr unsigned kLineFeedsAsBreaks = 16;   // a line feed as <br/>

// Plain text for an element's content or any attribute value.
constexpr unsigned kEscapeHtmlText =
    kEscapeAmpersands | kEscapeAngleBrackets | kEscapeDoubleQuotes | kEscapeApostrophes;

void AppendEscapedHtml(std::wstring& out, std::wstring_view text,
                       unsigned escapes = kEscapeHtmlText);
std::wstring EscapeHtml(std::wstring_view text, unsigned escapes = kEscapeHtmlText);
