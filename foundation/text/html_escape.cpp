/*
 * Replaces the special characters of a wide string with HTML entities or a break tag, as the
 * caller's bits select. One table holds character, bit and replacement; the lookup serves a single
 * pass that appends to the caller's string, and EscapeHtml runs that pass on a new one.
 */
#include "foundation/text/html_escape.h"

namespace {

struct Rewrite {
  wchar_t character;
  unsigned escape;
  const wchar_t* html;
};

constexpr Rewrite kRewrites[] = {
    {L'&', kEscapeAmpersands, L"&amp;"},   {L'<', kEscapeAngleBrackets, L"&lt;"},
    {L'>', kEscapeAngleBrackets, L"&gt;"}, {L'"', kEscapeDoubleQuotes, L"&quot;"},
    {L'\'', kEscapeApostrophes, L"&#39;"}, {L'\n', kLineFeedsAsBreaks, L"<br/>"},
};

const wchar_t* RewriteOf(wchar_t c, unsigned escapes) {
  for (const Rewrite& rewrite : kRewrites)
    if (rewrite.character == c) return (escapes & rewrite.escape) ? rewrite.html : nullptr;
  return nullptr;
}

}  // namespace

void AppendEscapedHtml(std::wstring& out, std::wstring_view text, unsigned escapes) {
  // Inserted markup is not read again, so the & of a new &lt; stays single.
  for (wchar_t c : text) {
    if (const wchar_t* html = RewriteOf(c, escapes))
      out += html;
    else
      out += c;
  }
}

std::wstring EscapeHtml(std::wstring_view text, unsigned escapes) {
  std::wstring out;
  out.reserve(text.size());
  AppendEscapedHtml(out, text, escapes);
  return out;
}
