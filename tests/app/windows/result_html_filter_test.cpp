// What of a service's HTML reaches the dictionary page.
#include "app/windows/result_html_filter.h"

#include <gtest/gtest.h>

namespace {

using windows::FilterResultHtml;
using windows::IsSafeResultUrl;

// Kept tags are written anew, with lower-case names and double-quoted attribute values. Script,
// style, iframe and object go together with their content, while an unknown tag or a form goes
// alone and its content stays. A refused address or style costs only that attribute, so the link
// text survives.
TEST(ResultHtmlFilterTest, FormattingStaysAndEverythingThatRunsGoes) {
  struct Case {
    // References and control characters inside an address are resolved before its scheme is
    // judged, so "jav&#x09;ascript:" is refused like the plain spelling.
    const wchar_t* in;
    // A "<" followed by a space is text and becomes "&lt;", but a tag that never closes is dropped
    // to the end, as is an unclosed script.
    const wchar_t* out;
  } cases[] = {
      {L"plain &amp; simple", L"plain &amp; simple"},
      {L"<b>bold</b> <I class=x>it</I><br/>", L"<b>bold</b> <i class=\"x\">it</i><br />"},
      {L"<a href=\"vxdp:house\">house</a>", L"<a href=\"vxdp:house\">house</a>"},
      {L"<a href='https://example.org/?a=1&amp;b=2' title='say \"hi\"'>x</a>",
       L"<a href=\"https://example.org/?a=1&amp;b=2\" title=\"say &quot;hi&quot;\">x</a>"},
      {L"<span style=\"color: red\">r</span>", L"<span style=\"color: red\">r</span>"},
      {L"a<script>alert(1)</script>b", L"ab"},
      {L"a<SCRIPT type=text/javascript>x='</b>'</SCRIPT >b", L"ab"},
      {L"<style>body{behavior:url(x.htc)}</style>ok", L"ok"},
      {L"<img src=x onerror=\"alert(1)\">", L"<img src=\"x\">"},
      {L"<div OnMouseOver=alert(1) id=d>t</div>", L"<div id=\"d\">t</div>"},
      {L"<a href=\"javascript:alert(1)\">x</a>", L"<a>x</a>"},
      {L"<a href=\" JaVa\tScRiPt:alert(1)\">x</a>", L"<a>x</a>"},
      {L"<a href=\"jav&#x09;ascript:alert(1)\">x</a>", L"<a>x</a>"},
      {L"<a href=\"&#106;avascript:alert(1)\">x</a>", L"<a>x</a>"},
      {L"<a href=\"javascript&colon;alert(1)\">x</a>", L"<a>x</a>"},
      {L"<a href=\"vbscript:msgbox\">x</a>", L"<a>x</a>"},
      {L"<img src=\"file:///C:/secret.png\">", L"<img>"},
      {L"<a href=\"page.html#top\">x</a>", L"<a href=\"page.html#top\">x</a>"},
      {L"<p style=\"width:expression(alert(1))\">x</p>", L"<p>x</p>"},
      {L"<p style=\"width:exp/**/ression(alert(1))\">x</p>", L"<p>x</p>"},
      {L"<p style=\"background:url(javascript:alert(1))\">x</p>", L"<p>x</p>"},
      {L"<iframe src=\"https://example.org\">inside</iframe>after", L"after"},
      {L"<object data=x><param name=a></object>t", L"t"},
      {L"<embed src=x.swf>t", L"t"},
      {L"<meta http-equiv=refresh content=0><link rel=stylesheet href=x>t", L"t"},
      {L"<!--[if IE]><script>alert(1)</script><![endif]-->t", L"t"},
      {L"<!DOCTYPE html><?xml version=1?>t", L"t"},
      {L"<v:shape>t</v:shape>", L"t"},
      {L"<form action=x><input type=submit></form>", L"<input type=\"submit\">"},
      {L"1 < 2 and 3 > 2", L"1 &lt; 2 and 3 > 2"},
      {L"text <b unfinished", L"text "},
      {L"<script>never closed", L""},
      {L"<b \"odd\" =x y>t</b>", L"<b y>t</b>"},
      {L"<td nowrap>t</td>", L"<td nowrap>t</td>"},
      {L"<a href=\"https://a.b\" target=_blank>x</a>", L"<a href=\"https://a.b\">x</a>"},
  };
  for (const Case& c : cases) EXPECT_EQ(FilterResultHtml(c.in), c.out) << c.in;
}

// An address without a scheme is accepted, the empty one included.
TEST(ResultHtmlFilterTest, AddressesOfResults) {
  // In "?q=a:b" the colon comes after the question mark, so it does not end a scheme.
  for (const wchar_t* url : {L"http://a.b/c", L"https://a.b", L"vxdp:word", L"mailto:a@b.c",
                             L"relative/page.html", L"#anchor", L"/root", L"?q=a:b", L""})
    EXPECT_TRUE(IsSafeResultUrl(url)) << url;
  // Letter case and a line break inside the scheme make no difference. "&#58;x" has no literal
  // colon, yet it is refused, since the reference stands for one.
  for (const wchar_t* url :
       {L"javascript:x", L"JAVASCRIPT:x", L"vbscript:x", L"data:text/html,x", L"file:///C:/x",
        L"res://x.dll/1", L"about:blank", L"java\nscript:x", L"&#58;x", L"mhtml:x"})
    EXPECT_FALSE(IsSafeResultUrl(url)) << url;
}

}  // namespace
