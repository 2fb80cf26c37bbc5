/*
 * Fills a host window with real common controls, skins it through ApplySkin and checks from
 * outside which controls carry a skin, which colours the dialog answers and what single pixels
 * show. Tests that want their own theme colours hold a ScopedTheme while they call ApplySkin;
 * without one the built-in theme is current. Controls are added before the call, and a control
 * added later is followed by another call. The link tests also share a global list that a
 * recording subclass fills, so it has to be emptied before each step that is measured.
 */
#include "ui/skin/skin.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/comctl_subclass.h"
#include "ui/skin/button_skin.h"
#include "ui/skin/combo_skin.h"
#include "ui/skin/edit_skin.h"
#include "ui/skin/frame_skin.h"
#include "ui/skin/static_skin.h"
#include "tests/ui/skin/skin_fixture.h"

namespace {

using namespace skin_test;

// One control of every class that the skin knows, and some it leaves alone.
struct Controls {
  explicit Controls(Host& host) {
    push = host.Add(L"Button", L"Push", BS_PUSHBUTTON, 10, 10, 80, 24);
    check = host.Add(L"Button", L"Check", BS_AUTOCHECKBOX, 10, 40, 80, 16);
    radio = host.Add(L"Button", L"Radio", BS_AUTORADIOBUTTON, 10, 60, 80, 16);
    group = host.Add(L"Button", L"Group", BS_GROUPBOX, 100, 10, 100, 60);
    etched = host.Add(L"Static", L"", SS_ETCHEDHORZ, 10, 80, 180, 2);
    label = host.Add(L"Static", L"Label", SS_LEFT, 10, 90, 80, 16);
    edit = host.Add(L"Edit", L"text", WS_BORDER, 10, 110, 100, 20);
    list = host.Add(L"ListBox", L"", WS_BORDER, 120, 110, 100, 40);
    listView = host.Add(WC_LISTVIEWW, L"", WS_BORDER | LVS_REPORT, 230, 110, 100, 40);
    combo = host.Add(L"ComboBox", L"", CBS_DROPDOWNLIST, 10, 160, 100, 100);
    comboEx = host.Add(WC_COMBOBOXEXW, L"", CBS_DROPDOWNLIST, 120, 160, 100, 100);
    link = host.Add(WC_LINK, L"<a>one</a> <a>two</a>", 0, 10, 200, 100, 16);
    progress = host.Add(PROGRESS_CLASSW, L"", 0, 10, 220, 100, 10);
    // The page must exist before the button after it, because its handle is passed on as that
    // button's parent. This gives the skin a control two levels below the host.
    page = host.Add(L"#32770", L"", WS_CHILD, 230, 160, 150, 100);
    pageButton = host.Add(L"Button", L"In page", BS_PUSHBUTTON, 5, 5, 80, 24, 0, page);
  }
  // A ComboBoxEx is a wrapper around an ordinary ComboBox, and this message returns the inner one.
  // The skin belongs on that inner window, so the tests ask about both handles.
  HWND comboInEx() const {
    return reinterpret_cast<HWND>(::SendMessageW(comboEx, CBEM_GETCOMBOCONTROL, 0, 0));
  }
  HWND push, check, radio, group, etched, label, edit, list, listView, combo, comboEx, link,
      progress, page, pageButton;
};

TEST(ApplySkin, SkinsTheKnownClassesAndLeavesTheRestAlone) {
  ScopedTheme scoped;
  Host host;
  ASSERT_NE(nullptr, host.hwnd());
  Controls c(host);
  // Checked before skinning: if the inner combo were missing, the later combo checks would be made
  // on a null handle.
  ASSERT_NE(nullptr, c.comboInEx());
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));

  EXPECT_TRUE(skin::HasFrameSkin(host.hwnd()));
  EXPECT_TRUE(skin::HasButtonSkin(c.push));
  EXPECT_TRUE(skin::HasButtonSkin(c.check));
  EXPECT_TRUE(skin::HasButtonSkin(c.group));
  EXPECT_FALSE(skin::HasButtonSkin(c.radio)) << "radio buttons keep the platform's look";
  EXPECT_TRUE(skin::HasEtchedSkin(c.etched));
  EXPECT_FALSE(skin::HasEtchedSkin(c.label));
  EXPECT_TRUE(skin::HasEditSkin(c.edit));
  EXPECT_TRUE(skin::HasEditSkin(c.list));
  EXPECT_TRUE(skin::HasEditSkin(c.listView));
  EXPECT_TRUE(skin::HasComboSkin(c.combo));
  EXPECT_TRUE(skin::HasComboSkin(c.comboInEx()));
  // The wrapper stays unskinned although its inner combo is skinned.
  EXPECT_FALSE(skin::HasComboSkin(c.comboEx));
  EXPECT_TRUE(skin::HasLinkSkin(c.link));
  EXPECT_TRUE(skin::HasFrameSkin(c.page)) << "nested pages are skinned with their dialog";
  EXPECT_TRUE(skin::HasButtonSkin(c.pageButton));

  // One call on the host has to undo the whole tree, including the nested page and the button
  // inside it.
  ASSERT_TRUE(skin::RemoveSkin(host.hwnd()));
  for (HWND control : {c.push, c.check, c.group, c.pageButton})
    EXPECT_FALSE(skin::HasButtonSkin(control));
  EXPECT_FALSE(skin::HasFrameSkin(host.hwnd()));
  EXPECT_FALSE(skin::HasFrameSkin(c.page));
  EXPECT_FALSE(skin::HasEtchedSkin(c.etched));
  EXPECT_FALSE(skin::HasEditSkin(c.edit));
  EXPECT_FALSE(skin::HasEditSkin(c.listView));
  EXPECT_FALSE(skin::HasComboSkin(c.combo));
  EXPECT_FALSE(skin::HasComboSkin(c.comboInEx()));
  EXPECT_FALSE(skin::HasLinkSkin(c.link));
}

TEST(ApplySkin, MissingWindowsAreRefused) {
  EXPECT_FALSE(skin::ApplySkin(nullptr));
  EXPECT_FALSE(skin::RemoveSkin(nullptr));
  // Declared outside the block so that the handle value outlives its Host. The second pair of
  // calls then covers a handle that is not null but has no window any more, which a plain null
  // test would let through.
  HWND gone;
  {
    Host host;
    gone = host.hwnd();
  }
  EXPECT_FALSE(skin::ApplySkin(gone));
  EXPECT_FALSE(skin::RemoveSkin(gone));
}

// If the second ApplySkin stacked another subclass, one removal would leave the first in place and
// the Has queries would still answer true. The controls are removed one kind at a time, not
// through RemoveSkin, so that each kind proves this by itself.
TEST(ApplySkin, TwiceLeavesOneSubclassThatOneRemovalTakes) {
  ScopedTheme scoped;
  Host host;
  Controls c(host);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  skin::RemoveButtonSkin(c.push);
  EXPECT_FALSE(skin::HasButtonSkin(c.push));
  skin::RemoveEditSkin(c.edit);
  EXPECT_FALSE(skin::HasEditSkin(c.edit));
  skin::RemoveFrameSkin(host.hwnd());
  EXPECT_FALSE(skin::HasFrameSkin(host.hwnd()));
}

TEST(ApplySkin, SubclassesEndWithTheirControls) {
  ScopedTheme scoped;
  Host host;
  Controls c(host);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  // Destroying skinned controls must neither crash nor leave a subclass on a
  // recycled handle; the final message removes each one.
  EXPECT_TRUE(::DestroyWindow(c.push));
  EXPECT_TRUE(::DestroyWindow(c.edit));
  EXPECT_TRUE(::DestroyWindow(c.listView));
  // Destroying the page destroys its child button too, so a skinned control also goes away as part
  // of its parent.
  EXPECT_TRUE(::DestroyWindow(c.page));
  // The handle is dead here; the query must answer false for it.
  EXPECT_FALSE(skin::HasButtonSkin(c.push));
}

// The link-state changes that reach a link below the skin's subclass: not
// every system keeps the default-colours state, so the requests are checked.
struct LinkRequest {
  int link;
  // Holds just the LIS_DEFAULTCOLORS bit, so it is either that flag or 0.
  UINT state;
};
// Filled by the callback and read by Asked. It keeps growing until someone clears it.
std::vector<LinkRequest> g_linkRequests;

// SetUp installs this before the skin is applied. The subclass added last is called first, so this
// one sits below the skin's and sees what the skin passes down.
LRESULT CALLBACK RecordLinkRequests(HWND window, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                    DWORD_PTR) {
  if (msg == LM_SETITEM) {
    const auto* item = reinterpret_cast<const LITEM*>(lparam);
    // An item's state counts only if mask has LIF_STATE, and only for the bits named in stateMask.
    // Without both tests a change of text or of another state bit would be recorded as a colour
    // request.
    if ((item->mask & LIF_STATE) && (item->stateMask & LIS_DEFAULTCOLORS))
      g_linkRequests.push_back({item->iLink, item->state & LIS_DEFAULTCOLORS});
  }
  // Each message goes on to the control, so recording does not change how the link behaves.
  return wingui::comctl::DefSubclassProc(window, msg, wparam, lparam);
}

class LinkSkin : public testing::Test {
 protected:
  void SetUp() override {
    g_linkRequests.clear();
    // Two anchors, so the link indices are 0 and 1, which are the ones Asked looks for.
    link = host.Add(WC_LINK, L"<a>one</a> <a>two</a>", 0, 10, 10, 100, 16);
    ASSERT_TRUE(wingui::comctl::SetWindowSubclass(link, RecordLinkRequests, 7, 0));
  }
  // Runs while the host member still exists, so the link is still a window. The procedure and the
  // id 7 must match those in SetUp, since the pair identifies the subclass.
  void TearDown() override { wingui::comctl::RemoveWindowSubclass(link, RecordLinkRequests, 7); }
  // True only for exactly two requests, link 0 and then link 1, both with the given state. A
  // repeated pass would leave four entries and fail, so clear the list before the action under
  // test.
  static bool Asked(UINT state) {
    return g_linkRequests.size() == 2 && g_linkRequests[0].link == 0 &&
           g_linkRequests[1].link == 1 && g_linkRequests[0].state == state &&
           g_linkRequests[1].state == state;
  }
  Host host;
  HWND link = nullptr;
};

TEST_F(LinkSkin, ThemeFilesGiveLinksTheTextColourAgainAfterNewText) {
  ScopedTheme scoped;
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  EXPECT_TRUE(Asked(LIS_DEFAULTCOLORS));
  // Drops the two requests from ApplySkin. The next check can then be met only by requests that
  // the new text causes.
  g_linkRequests.clear();
  ::SetWindowTextW(link, L"<a>new</a> and <a>more</a>");
  EXPECT_TRUE(Asked(LIS_DEFAULTCOLORS));
}

TEST_F(LinkSkin, TheBuiltInThemeLeavesOrGivesBackTheLinkColours) {
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  EXPECT_FALSE(skin::HasLinkSkin(link));
  EXPECT_TRUE(g_linkRequests.empty());
  {
    // The theme lasts for this block only. After it the link is still skinned while the built-in
    // theme is current again, which is the state the last re-skin has to clean up.
    ScopedTheme scoped;
    ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  }
  g_linkRequests.clear();
  // Back under the built-in theme, a re-skin restores the link colours.
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  EXPECT_FALSE(skin::HasLinkSkin(link));
  // State 0 with LIS_DEFAULTCOLORS in the mask switches the flag off, so both links return to
  // their usual link colour.
  EXPECT_TRUE(Asked(0));
}

// What the dialog answers a child's colour request, with the text colour it
// set on the device context.
struct ColorAnswer {
  HBRUSH brush;
  COLORREF text;
};

// Sends the request as a child would when it paints, but with a memory device context, so nothing
// on screen is involved. The text colour is preset to RGB(1, 1, 1); a dialog that sets none leaves
// that value in the answer.
ColorAnswer AskColors(HWND dialog, UINT msg, HWND child) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  ::SetTextColor(dc, RGB(1, 1, 1));
  auto brush = reinterpret_cast<HBRUSH>(
      ::SendMessageW(dialog, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child)));
  // The text colour has to be read before the device context is deleted.
  ColorAnswer answer = {brush, ::GetTextColor(dc)};
  ::DeleteDC(dc);
  return answer;
}

TEST(SkinColors, ChildrenGetTheThemeColours) {
  ScopedTheme scoped;
  TestTheme& t = scoped.get();
  Host host;
  HWND label = host.Add(L"Static", L"Label", SS_LEFT, 10, 10, 80, 16);
  HWND disabledLabel = host.Add(L"Static", L"Off", SS_LEFT | WS_DISABLED, 10, 30, 80, 16);
  HWND edit = host.Add(L"Edit", L"", WS_BORDER, 10, 50, 80, 20);
  HWND readOnly = host.Add(L"Edit", L"", WS_BORDER | ES_READONLY, 10, 80, 80, 20);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));

  const ColorAnswer dialog = AskColors(host.hwnd(), WM_CTLCOLORDLG, host.hwnd());
  EXPECT_EQ(t.ClientBackBrush(), dialog.brush);

  const ColorAnswer text = AskColors(host.hwnd(), WM_CTLCOLORSTATIC, label);
  EXPECT_EQ(t.ClientBackBrush(), text.brush);
  EXPECT_EQ(kButtonText[theme::kStateNormal], text.text);
  EXPECT_EQ(kButtonText[theme::kStateDisabled],
            AskColors(host.hwnd(), WM_CTLCOLORSTATIC, disabledLabel).text);

  // This list did not exist at the first ApplySkin, hence the second call below.
  HWND list = host.Add(L"ListBox", L"", 0, 100, 10, 80, 40, WS_EX_CLIENTEDGE);
  ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"row"));
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  // Column 70 lies to the right of the short text, so the pixel shows background and not a letter.
  // Row 3 is inside the single item and row 30 is below it, which covers both the item's own fill
  // and the empty rest of the list.
  EXPECT_EQ(kEditBack[0], ClientPixel(list, 70, 3)) << "list rows are drawn on the Edit back";
  EXPECT_EQ(kEditBack[0], ClientPixel(list, 70, 30));

  const ColorAnswer field = AskColors(host.hwnd(), WM_CTLCOLOREDIT, edit);
  EXPECT_EQ(t.Edit(0).BackBrush(), field.brush);
  EXPECT_EQ(kEditText[0], field.text);

  // Read-only fields ask as statics and get the Edit Disabled group.
  const ColorAnswer fixed = AskColors(host.hwnd(), WM_CTLCOLORSTATIC, readOnly);
  EXPECT_EQ(t.Edit(2).BackBrush(), fixed.brush);
  EXPECT_EQ(kEditText[2], fixed.text);
}

TEST(SkinColors, PaintingLinksLeavesTheThemeBrushesAlive) {
  ScopedTheme scoped;
  Host host;
  HWND link = host.Add(WC_LINK, L"See <a>the page</a>", 0, 10, 10, 150, 16);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  ::RedrawWindow(link, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // GetObjectType returns 0 for a deleted handle, so this fails if painting the link destroyed the
  // brush that the theme still owns and hands out again.
  EXPECT_EQ(OBJ_BRUSH, ::GetObjectType(scoped.get().ClientBackBrush()));
  EXPECT_EQ(kClientBack, ClientPixel(link, 148, 8)) << "the link's background";
}

TEST(SkinColors, TheBuiltInThemeLeavesThePlatformColours) {
  Host host;
  HWND label = host.Add(L"Static", L"Label", SS_LEFT, 10, 10, 80, 16);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  const ColorAnswer text = AskColors(host.hwnd(), WM_CTLCOLORSTATIC, label);
  // Only a difference is required: whatever brush the platform answers with, it must not be the
  // theme's.
  EXPECT_NE(theme::GetColorTheme()->ClientBackBrush(), text.brush);
}

}  // namespace
