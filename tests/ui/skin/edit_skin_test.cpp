/*
 * Checks the borders, colours and faces that the skin gives to edit fields, list and tree views,
 * rich edits and combo boxes. The tests create real controls in the fixture's host, apply the skin
 * to the host and then read pixels or ask the control for its colours by message. The theme's Edit
 * groups 0 to 3 stand for normal, hover, disabled and focused, and tests that change a group do it
 * before the skin is applied. Positions are fixed offsets in small controls, or are worked out
 * from GetComboBoxInfo where system metrics decide.
 */
#include "ui/skin/edit_skin.h"

#include <commctrl.h>
#include <richedit.h>
#include <gtest/gtest.h>

#include "tests/ui/skin/skin_fixture.h"
#include "ui/skin/combo_skin.h"
#include "ui/skin/skin.h"

namespace {

using namespace skin_test;

class EditSkin : public testing::Test {
 protected:
  void SetUp() override {
    ::SetCursorPos(1000, 900);
    ASSERT_NE(nullptr, host.hwnd());
  }
  ScopedTheme scoped;
  Host host;
};

TEST_F(EditSkin, FlatBorderWhenTheShadowsAreEqual) {
  HWND edit = host.Add(L"Edit", L"text", 0, 10, 10, 100, 22, WS_EX_CLIENTEDGE);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  EXPECT_EQ(kEditBorder, WindowPixel(edit, 0, 0));
  EXPECT_EQ(kEditBorder, WindowPixel(edit, 99, 21));
  // The shadow is a second ring just inside the border. The field is 100 x 22, so 1, 1 and column
  // 98 lie one pixel in from the border at 0, 0 and 99, 21.
  EXPECT_EQ(kEditShadow, WindowPixel(edit, 1, 1));
  EXPECT_EQ(kEditShadow, WindowPixel(edit, 98, 11));
}

TEST_F(EditSkin, RaisedBorderWhenTheShadowsDiffer) {
  const COLORREF top = RGB(0x11, 0x22, 0x33), bottom = RGB(0x33, 0x22, 0x11);
  // All four groups get the differing shadows, so the raised form is chosen whichever state the
  // field is painted in.
  for (int index = 0; index < 4; ++index) {
    scoped.get().Edit(index).ShadowTop = top;
    scoped.get().Edit(index).ShadowBottom = bottom;
  }
  HWND edit = host.Add(L"Edit", L"text", 0, 10, 10, 100, 22, WS_EX_CLIENTEDGE);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  // The raised form gives up the outer corner to the dialog's back. The border's right side moves
  // in to column 98, the top shadow runs along row 1 and the bottom shadow fills the last row, 21,
  // from column 0.
  EXPECT_EQ(kClientBack, WindowPixel(edit, 0, 0));
  EXPECT_EQ(kEditBorder, WindowPixel(edit, 1, 0));
  EXPECT_EQ(kEditBorder, WindowPixel(edit, 98, 10));
  EXPECT_EQ(top, WindowPixel(edit, 50, 1));
  EXPECT_EQ(bottom, WindowPixel(edit, 50, 21));
  EXPECT_EQ(bottom, WindowPixel(edit, 0, 21));
}

TEST_F(EditSkin, BorderFollowsTheState) {
  // Hover colours that differ make the border track the mouse; a
  // disabled field takes the Disabled border.
  scoped.get().Edit(1).Border = RGB(0x71, 0x00, 0x01);
  scoped.get().Edit(2).Border = RGB(0x72, 0x00, 0x02);
  scoped.get().Edit(3).Border = RGB(0x73, 0x00, 0x03);
  HWND edit = host.Add(L"Edit", L"text", 0, 10, 10, 100, 22, WS_EX_CLIENTEDGE);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  // The border goes from group 0 to 1 on hover, to 3 with the focus once the mouse has left, and
  // to 2 when disabled. The leave message comes before SetFocus so that hover cannot account for
  // the focused colour.
  EXPECT_EQ(kEditBorder, WindowPixel(edit, 0, 0));
  ::SendMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(RGB(0x71, 0x00, 0x01), WindowPixel(edit, 0, 0));
  ::SendMessageW(edit, WM_MOUSELEAVE, 0, 0);
  ::SetFocus(edit);
  EXPECT_EQ(RGB(0x73, 0x00, 0x03), WindowPixel(edit, 0, 0));
  ::EnableWindow(edit, FALSE);
  EXPECT_EQ(RGB(0x72, 0x00, 0x02), WindowPixel(edit, 0, 0));
}

TEST_F(EditSkin, FieldWithoutBorderGetsNone) {
  HWND edit = host.Add(L"Edit", L"", 0, 10, 10, 100, 22);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  // Without this check the test would also pass on a field the skin had skipped altogether.
  ASSERT_TRUE(skin::HasEditSkin(edit));
  EXPECT_NE(kEditBorder, WindowPixel(edit, 0, 0));
}

TEST_F(EditSkin, ListViewsAndRichEditsKeepThemeColoursUntilTheSkinGoes) {
  ::LoadLibraryW(L"msftedit.dll");
  HWND listView = host.Add(WC_LISTVIEWW, L"", WS_BORDER | LVS_REPORT, 10, 10, 100, 60);
  HWND tree = host.Add(WC_TREEVIEWW, L"", WS_BORDER, 120, 10, 100, 60);
  HWND rich = host.Add(MSFTEDIT_CLASS, L"text", WS_BORDER, 230, 10, 100, 60);
  // The rich edit class exists only after msftedit.dll is loaded; without it the creation fails
  // and returns null.
  ASSERT_NE(nullptr, rich);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  ASSERT_TRUE(skin::HasEditSkin(rich)) << "rich edits are skinned whatever case the class has";
  EXPECT_EQ(kEditBack[0], static_cast<COLORREF>(::SendMessageW(listView, LVM_GETBKCOLOR, 0, 0)));
  EXPECT_EQ(kEditText[0], static_cast<COLORREF>(::SendMessageW(listView, LVM_GETTEXTCOLOR, 0, 0)));
  EXPECT_EQ(kEditBack[0], static_cast<COLORREF>(::SendMessageW(tree, TVM_GETBKCOLOR, 0, 0)));
  EXPECT_EQ(kEditText[0], static_cast<COLORREF>(::SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0)));
  CHARFORMAT2W format = {};
  // The control tells the versions of the structure apart by cbSize, so it has to be set before
  // the message. Selecting 0 to -1 takes the whole text, and SCF_SELECTION then reports its
  // colour.
  format.cbSize = sizeof(format);
  ::SendMessageW(rich, EM_SETSEL, 0, -1);
  ::SendMessageW(rich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(kEditText[0], format.crTextColor);

  ASSERT_TRUE(skin::RemoveSkin(host.hwnd()));
  // These controls store their colours themselves, so removal has to put the system colours back;
  // detaching the skin alone would leave the theme's behind.
  EXPECT_EQ(theme::SystemColor(COLOR_WINDOW),
            static_cast<COLORREF>(::SendMessageW(listView, LVM_GETBKCOLOR, 0, 0)));
  EXPECT_EQ(theme::SystemColor(COLOR_WINDOWTEXT),
            static_cast<COLORREF>(::SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0)));
}

// Adds nothing to the fixture; the separate type gives the combo box tests a suite name of their
// own.
class ComboSkin : public EditSkin {};

TEST_F(ComboSkin, FaceFollowsTheState) {
  HWND combo = host.Add(L"ComboBox", L"", CBS_DROPDOWNLIST, 10, 10, 120, 200);
  ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
  ::SendMessageW(combo, CB_SETCURSEL, 0, 0);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  // Left of the text, inside the face.
  EXPECT_EQ(kButtonFace[theme::kStateNormal], ClientPixel(combo, 3, 10));
  ::SendMessageW(combo, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(kButtonFace[theme::kStateHover], ClientPixel(combo, 3, 10));
  ::SendMessageW(combo, WM_MOUSELEAVE, 0, 0);
  ::EnableWindow(combo, FALSE);
  EXPECT_EQ(kButtonFace[theme::kStateDisabled], ClientPixel(combo, 3, 10));
  ::EnableWindow(combo, TRUE);
  ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // An open list counts as pressed. It is closed again below so that it does not outlast the
  // check.
  EXPECT_EQ(theme::kStatePressed, skin::ComboPaintState(combo));
  ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboSkin, ArrowIsDrawnInTheButton) {
  HWND combo = host.Add(L"ComboBox", L"", CBS_DROPDOWNLIST, 10, 10, 120, 200);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));
  COMBOBOXINFO info = {};
  // GetComboBoxInfo fails unless cbSize is filled in first.
  info.cbSize = sizeof(info);
  ASSERT_TRUE(::GetComboBoxInfo(combo, &info));
  const RECT& b = info.rcButton;
  // The up arrow's tip is the Gleam at column 2 of the 5 x 9 pattern.
  const int left = b.left + (b.right - b.left - 5) / 2;
  // Integer division rounds the offset down. In a button of 17 x 20 the pattern starts 6 columns
  // in and 5 rows down, which puts the tip at column 8.
  const int top = b.top + (b.bottom - b.top - 9) / 2;
  EXPECT_EQ(kIconGleam[0], ClientPixel(combo, left + 2, top));
}

TEST_F(ComboSkin, ExtendedComboShowsTheSelectedItemsIcon) {
  // No group of the test theme uses this colour, so finding it proves that the icon was drawn.
  constexpr COLORREF kIcon = RGB(0x12, 0xC4, 0x56);
  HIMAGELIST images = ::ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with that would lose the colour.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    // The old bitmap is selected back before ImageList_Add, which must not be given a bitmap still
    // selected into a DC. The list copies the pixels, so the bitmap can be deleted afterwards.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(kIcon);
    RECT all = {0, 0, 16, 16};
    ::FillRect(dc, &all, brush);
    ::SelectObject(dc, old);
    ::ImageList_Add(images, bitmap, nullptr);
    ::DeleteObject(brush);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
  }
  HWND comboEx = host.Add(WC_COMBOBOXEXW, L"", CBS_DROPDOWNLIST, 10, 10, 160, 200);
  ::SendMessageW(comboEx, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  wchar_t text[] = L"English";
  COMBOBOXEXITEMW item = {};
  // The mask marks both image fields as valid; they stay 0 from the initializer, which is the
  // list's only image.
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  item.iItem = 0;
  item.pszText = text;
  ::SendMessageW(comboEx, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  ::SendMessageW(comboEx, CB_SETCURSEL, 0, 0);
  ASSERT_TRUE(skin::ApplySkin(host.hwnd()));

  // The extended combo is a wrapper around a real combo box. The face and icon are painted in that
  // inner window, so the pixel is read there.
  HWND combo = reinterpret_cast<HWND>(::SendMessageW(comboEx, CBEM_GETCOMBOCONTROL, 0, 0));
  COMBOBOXINFO info = {};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(::GetComboBoxInfo(combo, &info));
  const RECT& r = info.rcItem;
  // With an edge of 2 and an item rectangle from 3, 3 down to 19, the square starts at 9 with a
  // side of 16, and the pixel read is 17, 11, its centre.
  const int squareLeft = r.left + ::GetSystemMetrics(SM_CXEDGE) + 4;
  const int side = r.bottom - r.top;
  EXPECT_EQ(kIcon, ClientPixel(combo, squareLeft + side / 2, r.top + side / 2));
  ::ImageList_Destroy(images);
}

}  // namespace
