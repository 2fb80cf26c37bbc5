// The dictionary page's markup, colours and the order of its script calls.
#include "app/windows/dictionary_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "services/script/services_factory.h"
#include "services/script/translation_record.h"
#include "tests/support/test_paths.h"
#include "platform/com/bstr.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/luminance.h"
#include "ui/web/web_control.h"

namespace {

using windows::BuildDictionaryCardHtml;
using windows::DictionaryCard;
using windows::DictionaryPage;
using windows::DictionaryPageColors;

TEST(DictionaryPageHtmlTest, EscapesTextAndFormatsColours) {
  // The input holds the five characters with a meaning in markup or quoted attributes: both angle
  // brackets, the double quote, the ampersand and the apostrophe.
  EXPECT_EQ(windows::EscapeHtml(L"<a href=\"x\">Tom & Jerry's</a>"),
            L"&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
  EXPECT_EQ(windows::FormatHtmlColor(RGB(255, 204, 51)), L"#ffcc33");
  // A COLORREF keeps red in its lowest byte, so RGB(1, 2, 3) is 0x030201 and printing it as one
  // number would reverse the channels. Channels below 16 also need their leading zero.
  EXPECT_EQ(windows::FormatHtmlColor(RGB(1, 2, 3)), L"#010203");
}

TEST(DictionaryPageHtmlTest, LinksAreAmberOnlyNearTheirOwnBlue) {
  const COLORREF amber = RGB(255, 204, 51);
  const COLORREF blue = RGB(30, 121, 199);
  // The background differs from the link blue by 10, 11 and 21 in its three channels, too little
  // for blue links to stand out.
  EXPECT_EQ(windows::GetDictionaryLinkColor(RGB(40, 110, 220)), amber);
  // Green and blue match exactly here, but red is 70 away; one distant channel is enough to keep
  // the blue link.
  EXPECT_EQ(windows::GetDictionaryLinkColor(RGB(100, 121, 199)), blue);
  EXPECT_EQ(windows::GetDictionaryLinkColor(RGB(91, 181, 255)), amber);  // each 60 off, inclusive
  // Red is 30 below the link blue, green and blue 60 below, and that still counts as near. In the
  // next case the blue channel is 61 below and the answer changes.
  EXPECT_EQ(windows::GetDictionaryLinkColor(RGB(0, 61, 139)), amber);
  EXPECT_EQ(windows::GetDictionaryLinkColor(RGB(31, 121, 138)), blue);
  EXPECT_EQ(windows::GetDictionaryLinkColor(RGB(255, 255, 255)), blue);
}

TEST(DictionaryPageHtmlTest, StyleSheetTakesTheThemeColoursInOrder) {
  DictionaryPageColors colors{RGB(200, 210, 220), RGB(10, 20, 30), RGB(90, 80, 70)};
  // The shades come from the theme's own luminance function, so the test checks which amount goes
  // to which place, not how darkening is calculated.
  auto shade = [&](int amount) {
    return windows::FormatHtmlColor(theme::AdjustLuminance(colors.editBack, -amount));
  };
  const std::wstring b = L"#c8d2dc";
  // CSS reads four border colours as top, right, bottom, left, so the card gets 17 on top, 31 at
  // the bottom and 23 on both sides. The edit background is far from the link blue, which is why
  // the links stay #1e79c7.
  const std::wstring expected =
      L"a:link,a:visited{color:#1e79c7}body{color:#0a141e}.vx-read-more{background:#1e79c7;color:" +
      b + L"}.vx-read-more:hover{background:" + b + L";color:#1e79c7}.vx-card{background:" + b +
      L";border-color:" + shade(17) + L" " + shade(23) + L" " + shade(31) + L" " + shade(23) +
      L"}.vx-navigation{background:#5a5046;border-right: 1px solid " + shade(23) + L"}";
  EXPECT_EQ(windows::BuildDictionaryStyleSheet(colors), expected);
  EXPECT_EQ(windows::GetDictionaryBodyBackground(colors), shade(14));
  // If darkening had no effect, the comparisons above would still pass with the amounts mixed up.
  // These two lines prove that the shades really differ.
  EXPECT_NE(shade(17), b);
  EXPECT_NE(shade(17), shade(23));
}

TEST(DictionaryPageHtmlTest, ThemeWithoutColoursFallsBackToTheSystemsOwn) {
  theme::DefaultColorTheme builtIn;
  const DictionaryPageColors colors = windows::GetDictionaryPageColors(builtIn);
  // All three colours are written into the page's styles, so none may remain the marker for a
  // missing colour.
  EXPECT_NE(colors.editBack, theme::kNoColor);
  EXPECT_NE(colors.editText, theme::kNoColor);
  EXPECT_NE(colors.clientBack, theme::kNoColor);
  EXPECT_EQ(colors.editBack, builtIn.GetEditColors(theme::kStateNormal).Back());
}

TEST(DictionaryPageHtmlTest, CardHoldsHeaderButtonAndResult) {
  // The fields are id, name, icon address, link and body. The empty link leaves the name as plain
  // text in the header, and the body goes in as markup, unescaped, while the id ties the elements
  // to their script calls.
  DictionaryCard card{7, L"Words", L"file:///C:/Icons/Service.ico", L"", L"<b>house</b>"};
  EXPECT_EQ(
      BuildDictionaryCardHtml(card),
      L"<div id=\"vx-s7\" class=\"vx-card\">"
      L"<div id=\"vx-h7\" class=\"vx-header\" ondblclick=\"toggle(7)\" "
      L"onselectstart=\"return false\">"
      L"<img src=\"file:///C:/Icons/Service.ico\" style=\"vertical-align: middle\">&nbsp;Words"
      L"</div><div id=\"vx-d7\" class=\"vx-data\">"
      L"<input type=\"button\" id=\"vx-l7\" class=\"vx-read-more\" value=\"READ MORE\" "
      L"onclick=\"fullEntry(7); return false;\"><b>house</b></div></div>");
}

TEST(DictionaryPageHtmlTest, NamesLinksAndIconsCannotAddMarkup) {
  // The id is above the signed 32-bit maximum; formatted as a signed number it would come out as
  // -294967296 and no longer match the id used by the script calls.
  DictionaryCard card{4000000000u, L"A<b>\" onclick=\"x", L"file:///C:/a\"b.ico",
                      L"https://example.org/?q=\"><script>", L""};
  const std::wstring html = BuildDictionaryCardHtml(card);
  EXPECT_NE(html.find(L"id=\"vx-s4000000000\""), std::wstring::npos);
  // With a link the name becomes an anchor. The escaped quotes keep the address inside href and
  // the name inside the element's text.
  EXPECT_NE(html.find(L"<a class=\"vx-link-browser\" "
                      L"href=\"https://example.org/?q=&quot;&gt;&lt;script&gt;\" "
                      L"title=\"Open in browser\">A&lt;b&gt;&quot; onclick=&quot;x</a>"),
            std::wstring::npos);
  EXPECT_NE(html.find(L"src=\"file:///C:/a&quot;b.ico\""), std::wstring::npos);
  // The card's body is empty, so a script tag found here could only have come from the name, the
  // link or the icon address.
  EXPECT_EQ(html.find(L"<script"), std::wstring::npos);
}

TEST(DictionaryPageHtmlTest, NoResultsLineEscapesTheWord) {
  // The apostrophes around the placeholder come out escaped too, so the message text is escaped
  // along with the word.
  EXPECT_EQ(windows::BuildNoResultsHtml(L"No results found for '%s'.", L"<i>a&b</i>"),
            L"No results found for &#39;&lt;i&gt;a&amp;b&lt;/i&gt;&#39;.");
  // The word is put in once and not scanned again, so a searched "%s" stays as typed. The lone
  // percent sign shows that the message is not treated as a printf format.
  EXPECT_EQ(windows::BuildNoResultsHtml(L"Nothing for %s (100%)", L"%s"), L"Nothing for %s (100%)");
}

TEST(DictionaryPageHtmlTest, FileUrlsUseSlashesAndEscapeWhatEndsAPath) {
  EXPECT_EQ(windows::MakeFileUrl(L"C:\\Data\\Dictionaries\\Default.ico"),
            L"file:///C:/Data/Dictionaries/Default.ico");
  // An unescaped # would start a fragment and cut the path short, and a % would be read as the
  // start of an escape. Spaces are left as they are.
  EXPECT_EQ(windows::MakeFileUrl(L"C:\\My #1\\100%\\a.ico"), L"file:///C:/My %231/100%25/a.ico");
}

// Records what the page asks of its browser.
class FakeView : public windows::DictionaryPageView {
 public:
  bool Reload() override {
    calls.push_back(L"reload");
    return true;
  }
  bool WaitUntilLoaded() override {
    calls.push_back(L"wait");
    return loads;
  }
  bool SetBodyBackground(const std::wstring& color) override {
    calls.push_back(L"background " + color);
    return true;
  }
  bool AddStyleSheet(const std::wstring& css) override {
    calls.push_back(L"style");
    sheet = css;
    return true;
  }
  bool AppendContent(const std::wstring& html) override {
    calls.push_back(L"append");
    // Reload does not empty this text, so it holds everything appended during the whole test.
    content += html;
    return true;
  }
  bool CallScript(const std::wstring& function,
                  const std::vector<platform::Variant>& arguments) override {
    std::wstring call = function + L"(";
    for (size_t i = 0; i < arguments.size(); ++i) {
      std::wstring text;
      arguments[i].ToString(text);
      call += (i ? L"," : L"") + text;
    }
    calls.push_back(call + L")");
    return true;
  }
  void CloseDocument() override { calls.push_back(L"close"); }

  // When false, the wait fails like that of a page that never finishes loading.
  bool loads = true;
  std::vector<std::wstring> calls;
  std::wstring content;
  std::wstring sheet;
};

DictionaryCard Card(ServiceId id, const wchar_t* name) {
  return DictionaryCard{id, name, L"file:///i.ico", L"", L"<i>result</i>"};
}

TEST(DictionaryPageTest, BeginReloadsAndColoursThePage) {
  FakeView view;
  DictionaryPage page(view);
  // The first colour is the edit background. It lies near the link blue, so the style sheet must
  // begin with the amber link rule.
  DictionaryPageColors colors{RGB(40, 110, 220), RGB(0, 0, 0), RGB(1, 2, 3)};
  EXPECT_TRUE(page.Begin(colors));
  ASSERT_EQ(view.calls.size(), 4u);
  // The colours follow the reload and the wait, so they go into the fresh document rather than the
  // one being replaced.
  EXPECT_EQ(view.calls[0], L"reload");
  EXPECT_EQ(view.calls[1], L"wait");
  EXPECT_EQ(view.calls[2], L"background " + windows::GetDictionaryBodyBackground(colors));
  EXPECT_EQ(view.calls[3], L"style");
  EXPECT_EQ(view.sheet.find(L"a:link,a:visited{color:#ffcc33}"), 0u);
}

TEST(DictionaryPageTest, APageThatDoesNotLoadIsNotColoured) {
  FakeView view;
  view.loads = false;
  DictionaryPage page(view);
  // Begin passes the failed wait on to its caller and sends neither background nor style sheet.
  EXPECT_FALSE(page.Begin({}));
  EXPECT_EQ(view.calls, (std::vector<std::wstring>{L"reload", L"wait"}));
}

TEST(DictionaryPageTest, TheOnlyActiveDictionaryShowsItsCardInFull) {
  FakeView view;
  DictionaryPage page(view);
  page.Begin({});
  // Dropping the entries made by Begin leaves the list with what the cards and End cause.
  view.calls.clear();
  page.AddCard(Card(5, L"Words"), true);
  page.End(L"house", L"No results found for '%s'.");
  // The true given to AddCard leads to fullEntry where the test with several cards gets
  // checkEntry. A single card also brings no showNavigation.
  EXPECT_EQ(view.calls,
            (std::vector<std::wstring>{L"append", L"appendMenuItem(5,Words,file:///i.ico)",
                                       L"fullEntry(5)", L"fullEntry(5)", L"close"}));
  EXPECT_EQ(page.cards(), (std::vector<ServiceId>{5}));
}

TEST(DictionaryPageTest, SeveralCardsAreCheckedAndGetTheNavigationStrip) {
  FakeView view;
  DictionaryPage page(view);
  page.Begin({});
  view.calls.clear();
  page.AddCard(Card(1, L"One"), false);
  page.AddCard(Card(4000000000u, L"Two"), false);
  page.AddCard(Card(3, L"Three"), false);
  page.End(L"house", L"No results found for '%s'.");
  // The navigation strip is requested after the second card and again after the third, but not
  // after the first, since one card leaves nothing to move between. End adds just the close.
  EXPECT_EQ(view.calls,
            (std::vector<std::wstring>{
                L"append", L"appendMenuItem(1,One,file:///i.ico)", L"checkEntry(1)", L"append",
                L"appendMenuItem(4000000000,Two,file:///i.ico)", L"checkEntry(4000000000)",
                L"showNavigation()", L"append", L"appendMenuItem(3,Three,file:///i.ico)",
                L"checkEntry(3)", L"showNavigation()", L"close"}));
  EXPECT_EQ(page.cards(), (std::vector<ServiceId>{1, 4000000000u, 3}));
  // End receives the message on every look-up but writes it only when no card was added.
  EXPECT_EQ(view.content.find(L"No results"), std::wstring::npos);

  // The next look-up starts with no cards.
  page.Begin({});
  // Ids left from the previous look-up would make an unanswered one seem answered and suppress its
  // no-results line.
  EXPECT_TRUE(page.cards().empty());
}

TEST(DictionaryPageTest, ALookUpNobodyAnsweredShowsOnlyTheNoResultsLine) {
  FakeView view;
  DictionaryPage page(view);
  page.Begin({});
  view.calls.clear();
  page.End(L"<b>x</b>", L"No results found for '%s'.");
  // With no cards, End appends the message itself and still closes the document afterwards.
  EXPECT_EQ(view.calls, (std::vector<std::wstring>{L"append", L"close"}));
  EXPECT_EQ(view.content, L"No results found for &#39;&lt;b&gt;x&lt;/b&gt;&#39;.");
}

// Services and dictionaries whose icon files the tests put in place.
class DictionaryCardTest : public testing::Test {
 protected:
  // Icon files that tests write to the data folder land in the temporary folder instead of the
  // user's own.
  void SetUp() override { SetDataDirForTesting(data_.path()); }
  void TearDown() override { SetDataDirForTesting(L""); }

  static std::unique_ptr<ServiceInfo> Script(ServiceId id, const std::wstring& name) {
    return std::make_unique<ServiceInfo>(ServiceInfo::kScriptService, id, name, L"", 8, L"");
  }
  static std::unique_ptr<ServiceInfo> Offline(ServiceId id) {
    return std::make_unique<ServiceInfo>(ServiceInfo::kOfflineDictionary, id, L"Offline", L"", 8,
                                         L"C:\\x.xdxf");
  }
  static std::wstring DefaultIconUrl() {
    std::wstring path;
    // This must be EXPECT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_TRUE(GetDefaultDictionaryIconPath(path));
    return windows::MakeFileUrl(path);
  }

  // As a member it exists before SetUp reads its path and is destroyed only after TearDown has
  // changed the setting.
  testing_support::TempFolder data_;
};

TEST_F(DictionaryCardTest, ScriptServiceWithoutItsIconGetsTheDefaultDictionaryIcon) {
  const std::wstring url = windows::GetServiceIconUrl(*Script(2, L"No Such Service Folder"));
  EXPECT_EQ(url, DefaultIconUrl());
  std::wstring path;
  ASSERT_TRUE(GetDefaultDictionaryIconPath(path));
  // Comparing addresses alone would also pass if the default icon were missing, so the file itself
  // is checked.
  EXPECT_TRUE(FileExists(path));
  // A name that is more than one folder name never leaves "Services".
  EXPECT_EQ(windows::GetServiceIconUrl(*Script(3, L"..\\..")), DefaultIconUrl());
}

TEST_F(DictionaryCardTest, ScriptServiceIconComesFromItsFolder) {
  std::wstring services;
  ASSERT_TRUE(GetServicesDir(services));
  const std::wstring folder = services + L"\\Card Test Service";
  ::CreateDirectoryW(services.c_str(), nullptr);
  // The parent folder was created just above with the result ignored, because it may already
  // exist.
  ASSERT_TRUE(EnsureDirectory(folder));
  const std::wstring icon = folder + L"\\Service.ico";
  // These bytes are no valid icon; the address is chosen without looking at the image data.
  ASSERT_TRUE(testing_support::WriteFileBytes(icon, "icon"));
  EXPECT_EQ(windows::GetServiceIconUrl(*Script(2, L"Card Test Service")),
            windows::MakeFileUrl(icon));
  ::DeleteFileW(icon.c_str());
  ::RemoveDirectoryW(folder.c_str());
  ::RemoveDirectoryW(services.c_str());  // only when the test made it
}

TEST_F(DictionaryCardTest, OfflineDictionaryUsesItsCachedIcon) {
  auto info = Offline(0xabc);
  // No cached icon has been written yet, so the default applies. The same object is asked again
  // after the file appears and must then give the new address, so the first answer may not be
  // remembered.
  EXPECT_EQ(windows::GetServiceIconUrl(*info), DefaultIconUrl());
  std::wstring cached;
  ASSERT_TRUE(DictionaryIndexPath(0xabc, kDictionaryIconFile, cached));
  // The file name is the id as eight lower-case hexadecimal digits, padded with zeros.
  EXPECT_EQ(GetFileNamePart(cached), L"00000abc.ico");
  ASSERT_TRUE(testing_support::WriteFileBytes(cached, "icon"));
  EXPECT_EQ(windows::GetServiceIconUrl(*info), windows::MakeFileUrl(cached));
}

TEST_F(DictionaryCardTest, OnlyAScriptServicesWebAddressBecomesTheTitleLink) {
  TranslationRecord record;
  // The script element must vanish from the card's body together with its content, while the
  // harmless markup before it stays.
  record.translation = L"<b>house</b><script>x()</script>";
  record.data = L"https://example.org/house";
  DictionaryCard card = windows::MakeDictionaryCard(*Script(9, L"Words"), record);
  EXPECT_EQ(card.id, 9u);
  EXPECT_EQ(card.name, L"Words");
  EXPECT_EQ(card.link, L"https://example.org/house");
  EXPECT_EQ(card.body, L"<b>house</b>");
  EXPECT_EQ(card.iconUrl, DefaultIconUrl());

  // The record still holds a web address here; it is the kind of service that rules the link out.
  EXPECT_EQ(windows::MakeDictionaryCard(*Offline(9), record).link, L"");
  // The title link is opened by a click, so an address with a script scheme must not become one,
  // even from a script service.
  record.data = L"javascript:alert(1)";
  EXPECT_EQ(windows::MakeDictionaryCard(*Script(9, L"Words"), record).link, L"");
  record.SetError(L"Failed");
  EXPECT_EQ(windows::MakeDictionaryCard(*Script(9, L"Words"), record).link, L"");
}

TEST(WebPageViewTest, WaitingForAPageEndsAtItsLimitAndLeavesAQuitForTheMainLoop) {
  controls::WebControl control;  // no browser: never loaded
  windows::WebPageView view(control, 200);
  EXPECT_FALSE(view.Reload());
  const DWORD start = ::GetTickCount();
  EXPECT_FALSE(view.WaitUntilLoaded());
  // The bound is 50 ms below the limit because the tick count advances in steps of roughly 10 to
  // 16 ms. Unsigned subtraction keeps the difference right even if the counter wraps.
  EXPECT_GE(::GetTickCount() - start, 150u);

  ::PostQuitMessage(3);
  // The limit is a full minute, so the posted quit message is what has to end this wait.
  windows::WebPageView patient(control, 60000);
  EXPECT_FALSE(patient.WaitUntilLoaded());
  MSG msg;
  // A waiting loop that swallows WM_QUIT would keep the program's main loop from ending, so the
  // message must be in the queue again with its exit code. Removing it here also keeps it from
  // disturbing later tests.
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

// Where the system has a browser engine the page itself is filled; without
// one (as under Wine here) there is nothing to fill, and the test says so.
TEST(WebPageViewTest, FillsTheRealPageWhereThereIsAnEngine) {
  HWND parent = ::CreateWindowExW(0, L"Static", L"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  {
    // The inner block ends the control's lifetime before the parent window is destroyed below.
    controls::WebControl control;
    if (!control.Create(parent)) {
      ::DestroyWindow(parent);
      // GTEST_SKIP returns from the test at once, so the parent window has to be destroyed before
      // it.
      GTEST_SKIP() << "no web browser control";
    }
    windows::WebPageView view(control, 5000);
    DictionaryPage page(view);
    if (!page.Begin({RGB(240, 240, 240), RGB(0, 0, 0), RGB(200, 200, 200)})) {
      // The control goes first, while the window that hosts it still exists.
      control.Destroy();
      ::DestroyWindow(parent);
      GTEST_SKIP() << "the browser control loads no page here";
    }
    page.AddCard(Card(1, L"One"), false);
    page.AddCard(Card(2, L"Two"), false);
    page.End(L"house", L"none");
    platform::ComPtr<IHTMLElement> content = control.GetContentElement();
    ASSERT_TRUE(content);
    platform::Bstr html;
    // The Bstr takes ownership of the string returned through put() and frees it.
    ASSERT_TRUE(SUCCEEDED(content->get_innerHTML(html.put())));
    std::wstring text = html.str();
    // Some engines return tag names in upper case from innerHTML, so the text is lowered before
    // the search.
    for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
    // Finding the second card's element id shows that a later append reaches the page as well as
    // the first.
    EXPECT_NE(text.find(L"vx-s2"), std::wstring::npos);
    EXPECT_NE(text.find(L"<i>result</i>"), std::wstring::npos);
    control.Destroy();
  }
  ::DestroyWindow(parent);
}

}  // namespace
