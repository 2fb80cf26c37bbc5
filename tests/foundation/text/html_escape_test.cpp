#include "foundation/text/html_escape.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
  const wchar_t* text;
  unsigned escapes;
  const wchar_t* html;
};

TEST(HtmlEscapeTest, RewritesOnlyWhatTheCallerAsksFor) {
  const EscapeCase cases[] = {
      {L"<a href=\"x\">Tom & Jerry's</a>", kEscapeHtmlText,
       L"&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;"},
      // Line feeds stay text unless asked for, carriage returns always do.
      {L"one\r\ntwo", kEscapeHtmlText, L"one\r\ntwo"},
      {L"a<b\n'c'\n", kEscapeHtmlText | kLineFeedsAsBreaks, L"a&lt;b<br/>&#39;c&#39;<br/>"},
      {L"a<b>\n&amp;", kLineFeedsAsBreaks, L"a<b><br/>&amp;"},
      // Attribute values copied from markup keep their references and the
      // apostrophe, which cannot end a value in double quotes.
      {L"x=\"&amp;<'y'>", kEscapeAngleBrackets | kEscapeDoubleQuotes, L"x=&quot;&amp;&lt;'y'&gt;"},
      {L"&&", kEscapeAmpersands, L"&amp;&amp;"},
      {L"\"'\"", kEscapeApostrophes, L"\"&#39;\""},
      {L"", kEscapeHtmlText, L""},
      {L"\u00e9\u4e2d \U0001F600", kEscapeHtmlText | kLineFeedsAsBreaks,
       L"\u00e9\u4e2d \U0001F600"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "escapes " << c.escapes);
    EXPECT_EQ(EscapeHtml(c.text, c.escapes), c.html);
  }
}

TEST(HtmlEscapeTest, AppendsAfterWhatIsThere) {
  std::wstring out = L"<p>";
  AppendEscapedHtml(out, L"1 < 2");
  EXPECT_EQ(out, L"<p>1 &lt; 2");
}

}  // namespace
