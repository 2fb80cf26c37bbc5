/*
 * Checks the thin wrappers over the Windows list box and combo box, and the two language combos
 * built on them. The wrappers are put around real child windows of a hidden host, so sorting,
 * searching and selection are done by the system controls themselves. The owner-drawn language
 * combo gets its own fixture, which sends it drawing requests against an off-screen canvas and
 * compares pixels. Its tests also follow the window's user data, where the combo keeps whether the
 * selected language is unsupported.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "host_window.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/languages_combo.h"
#include "ui/controls/list_box.h"
#include "ui/draw/draw_util.h"
#include "ui/theme/color_theme.h"

namespace {

using controls_test::HostWindow;

class ListAndComboTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(host.CreateHost(300, 300), nullptr); }
  // The children belong to the host and are destroyed with it, so tests do not clean them up.
  HWND Child(const wchar_t* cls, DWORD style, const wchar_t* text = L"") {
    return ::CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 200,
                             host.hwnd(), reinterpret_cast<HMENU>(7), nullptr, nullptr);
  }
  HostWindow host;
};

TEST_F(ListAndComboTest, ListBoxReadsTextsAndDataAndAppendsWithoutSorting) {
  controls::ListBox list(Child(controls::kListBoxClass, LBS_SORT | LBS_HASSTRINGS));
  EXPECT_EQ(list.AddString(L"pear"), 0);
  // The list is sorted, so apple goes in front and moves pear to index 1. InsertString bypasses
  // the sorting and puts banana behind both.
  EXPECT_EQ(list.AddString(L"apple"), 0);
  EXPECT_EQ(list.InsertString(L"banana"), 2) << "at the end though sorted";
  EXPECT_EQ(list.GetCount(), 3);
  std::wstring text;
  EXPECT_FALSE(list.GetItemText(text)) << "no selection";
  list.SetCurSel(1);
  ASSERT_TRUE(list.GetItemText(text));
  EXPECT_EQ(text, L"pear");
  ASSERT_TRUE(list.GetItemText(text, 2));
  EXPECT_EQ(text, L"banana");
  // Counts the letters of banana without a terminating null.
  EXPECT_EQ(list.GetTextLen(2), 6);
  // An index past the end fails, as does asking for the selected item when there is none.
  EXPECT_FALSE(list.GetItemText(text, 5));
  list.SetItemData(0, 42);
  EXPECT_EQ(list.GetItemData(0), 42);
  EXPECT_GT(list.GetItemHeight(), 0);
  list.DeleteString(0);
  EXPECT_EQ(list.GetCount(), 2);
  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ListAndComboTest, ComboBoxFindsByPrefixAndDataAndFallsBackToItsWindowText) {
  controls::ComboBox combo(Child(L"ComboBox", CBS_DROPDOWN | CBS_HASSTRINGS));
  ::SetWindowTextW(combo.handle(), L"typed");
  EXPECT_EQ(combo.AddItem(L"German", 10), 0);
  EXPECT_EQ(combo.AddItem(L"French", 20), 1);
  std::wstring text;
  ASSERT_TRUE(combo.GetItemText(text));
  EXPECT_EQ(text, L"typed") << "no selection: the window text";
  // With no selection there is no item to ask, and -1 stands for that.
  EXPECT_EQ(combo.GetItemData(), -1);
  // The search ignores case and matches the start of an item, so fre finds French.
  EXPECT_EQ(combo.FindString(L"fre"), 1);
  EXPECT_EQ(combo.FindString(L"Spanish"), -1);
  EXPECT_EQ(combo.SelectByText(L"ger"), 0);
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(combo.SelectByData(20), 1);
  EXPECT_EQ(combo.GetItemData(), 20);
  EXPECT_EQ(combo.SelectByData(99), -1);
  // The failed search for 99 left the earlier selection in place.
  EXPECT_EQ(combo.GetCurSel(), 1);
  ASSERT_TRUE(combo.GetItemText(text));
  EXPECT_EQ(text, L"French");
  // An explicit index past the end fails; the window text is a fallback only for a missing
  // selection.
  EXPECT_FALSE(combo.GetItemText(text, 4));
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ListAndComboTest, SimpleLanguageComboSelectsByIdOrFallsBackToTheFirstItem) {
  controls::LanguagesComboSimple combo(Child(L"ComboBox", CBS_DROPDOWNLIST | CBS_HASSTRINGS));
  EXPECT_EQ(combo.SelectId(kLanguageEnglish), 0) << "empty: nothing to select";
  EXPECT_EQ(combo.GetCurSel(), -1);
  // This combo is not sorted, so the order of adding decides: Russian is item 0 and therefore the
  // fallback.
  combo.AddLanguage(kLanguageRussian, false);
  combo.AddLanguage(kLanguageEnglish, true);
  std::wstring text;
  combo.GetItemText(text, 1);
  EXPECT_EQ(text, GetLanguageName(kLanguageEnglish));
  EXPECT_EQ(combo.GetItemData(1), kLanguageEnglish) << "the flag is not kept";
  EXPECT_EQ(combo.SelectId(kLanguageEnglish), kLanguageEnglish);
  EXPECT_EQ(combo.GetCurSel(), 1);
  // The id is not listed. The return value is the id that was really selected, so a caller can
  // tell that its request was not met.
  EXPECT_EQ(combo.SelectId(60), kLanguageRussian);
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(combo.GetId(7), 0);
}

class LanguagesComboControlTest : public ListAndComboTest {
 protected:
  void SetUp() override {
    // Creates the host, which must exist before Child can use it as parent.
    ListAndComboTest::SetUp();
    HWND combo = Child(L"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT |
                                        CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP);
    ASSERT_TRUE(control.Attach(combo));
    // The last argument says whether the language is supported. The names are added out of order
    // on purpose for a sorted combo: alphabetically Auto-Detect would come last, yet it has to end
    // up first.
    control.AddItem(L"Afrikaans", 2, true);
    control.AddItem(L"Auto-Detect", kLanguageAutoDetect, true);
    control.AddItem(L"Albanian", 3, false);
  }
  // Paints the item the way the combo box asks for it.
  void DrawInto(controls_test::Canvas& canvas, int index, UINT state) {
    // Windows sends this request to the parent of an owner-drawn combo; here it goes straight to
    // the control, which does its own drawing. An index of -1 turns into the largest UINT, the
    // item number of an empty selection field.
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = 7;
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = control.hwnd();
    item.hDC = canvas.dc();
    item.rcItem = canvas.rect();
    ::SendMessageW(control.hwnd(), WM_DRAWITEM, 7, reinterpret_cast<LPARAM>(&item));
  }
  controls::LanguagesComboControl control;
};

TEST_F(LanguagesComboControlTest, AutomaticDetectionIsListedFirstAndDrawnWithoutItsBlank) {
  EXPECT_EQ(control.GetId(0), kLanguageAutoDetect);
  EXPECT_EQ(control.GetId(1), 2);
  EXPECT_EQ(control.GetId(2), 3);
  // The base class version is named to read the raw item data, which GetId reduces to the id. The
  // supported flag is 0x10000 above the id: Albanian, unsupported, is plain 3, while automatic
  // detection has 0x10001.
  EXPECT_EQ(control.ComboBox::GetItemData(2), 3) << "unsupported: flag 0";
  EXPECT_EQ(control.ComboBox::GetItemData(0), 0x10001);

  controls_test::Canvas drawn(120, 16), expected(120, 16);
  DrawInto(drawn, 0, 0);
  // The expected picture is painted with the same theme colours and font, the text starting 4
  // pixels in. A stray leading blank would shift the text and make pixels differ.
  const theme::EditColors& edit = theme::GetColorTheme()->GetEditColors(theme::kStateNormal);
  ui::FillSolidRect(expected.dc(), expected.rect(), edit.Back());
  RECT text{4, 0, 120, 16};
  ui::DrawColoredText(expected.dc(), L"Auto-Detect", text, theme::GetDialogFont(),
                      DT_SINGLELINE | DT_VCENTER, edit.Text, theme::kNoColor);
  int differing = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 120; ++x) differing += drawn.Pixel(x, y) != expected.Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(LanguagesComboControlTest, UnsupportedLanguagesAreGreyedAndSelectedOnesHighlighted) {
  controls_test::Canvas canvas(120, 16);
  DrawInto(canvas, 1, ODS_SELECTED);
  // The corner lies left of the text, so it shows the background and not a letter.
  EXPECT_EQ(canvas.Pixel(1, 1), ::GetSysColor(COLOR_HIGHLIGHT));
  DrawInto(canvas, 2, 0);
  const COLORREF back = theme::GetColorTheme()->GetEditColors(theme::kStateNormal).Back();
  // The grey moves away from the background by 48 steps of luminance, darker on a light theme and
  // lighter on a dark one.
  const COLORREF grey = theme::AdjustLuminance(back, theme::IsLightColor(back) ? -48 : 48);
  // One exact match is enough, since smoothed letter edges may be blends of text and background.
  bool sawGrey = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 120; ++x) sawGrey |= canvas.Pixel(x, y) == grey;
  EXPECT_TRUE(sawGrey);
  // Item -1 (an empty selection field) draws nothing.
  ui::FillSolidRect(canvas.dc(), canvas.rect(), RGB(1, 2, 3));
  DrawInto(canvas, -1, 0);
  EXPECT_EQ(canvas.Pixel(1, 1), RGB(1, 2, 3));
}

TEST_F(LanguagesComboControlTest, TheUserDataTellsWhetherTheSelectedLanguageIsUnsupported) {
  // Item data 3 lacks the supported flag, so selecting it sets the user data to 1.
  EXPECT_EQ(control.SelectId(3), 3);
  EXPECT_EQ(::GetWindowLongPtrW(control.hwnd(), GWLP_USERDATA), 1);
  EXPECT_TRUE(control.IsSelectionUnsupported());
  EXPECT_EQ(control.SelectId(2), 2);
  EXPECT_EQ(::GetWindowLongPtrW(control.hwnd(), GWLP_USERDATA), 0);
  // Not in the list: the first item, the flag left alone.
  ::SetWindowLongPtrW(control.hwnd(), GWLP_USERDATA, 1);
  // The user data was set to 1 by hand just before, because the previous selection had left 0 and
  // a needless reset would go unnoticed. Item 0 is a supported language, yet the 1 must remain.
  EXPECT_EQ(control.SelectId(50), kLanguageAutoDetect);
  EXPECT_EQ(control.GetCurSel(), 0);
  EXPECT_EQ(::GetWindowLongPtrW(control.hwnd(), GWLP_USERDATA), 1);

  // A choice in the drop-down list.
  COMBOBOXINFO info = {sizeof(info)};
  // The drop-down list is a window of its own. LB_SETCURSEL does not notify anyone, so the test
  // sends the LBN_SELCHANGE that a user's choice would cause.
  ASSERT_TRUE(::GetComboBoxInfo(control.hwnd(), &info));
  ::SendMessageW(info.hwndList, LB_SETCURSEL, 1, 0);
  ::SendMessageW(control.hwnd(), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(info.hwndList));
  EXPECT_FALSE(control.IsSelectionUnsupported());
  ::SendMessageW(info.hwndList, LB_SETCURSEL, 2, 0);
  ::SendMessageW(control.hwnd(), WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(info.hwndList));
  // Item 2 is Albanian, the unsupported one; item 1 before it was Afrikaans, which cleared the
  // flag.
  EXPECT_TRUE(control.IsSelectionUnsupported());
}

}  // namespace
