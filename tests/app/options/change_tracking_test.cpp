/*
 * Checks which control notifications count as an edit of the settings. Both functions under test
 * decide from plain values, a notification code and a window class name together with a control id
 * or a pair of item states, so the tables need no windows. The rows that are not tracked matter as
 * much as the others: most differ from a tracked row in one value.
 */
#include "app/windows/options/change_tracking.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

using windows::IsTrackedCommand;
using windows::IsTrackedNotify;

// Code, class and id must all agree: EN_CHANGE from id 1034 counts for "Edit" but not for "edit",
// and a click on a button counts unless its id is 1190.
TEST(ChangeTracking, CommandsByNotificationClassAndId) {
  struct Case {
    UINT code;
    const wchar_t* className;
    int id;
    bool tracked;
  } cases[] = {
      {EN_CHANGE, L"Edit", 1034, true},
      {EN_CHANGE, L"Verbalynx_HotKeyControl", 1166, true},
      {EN_CHANGE, L"RichEdit50W", 1189, false},
      {EN_CHANGE, L"edit", 1034, false},  // names compare exactly
      {EN_UPDATE, L"Edit", 1034, false},
      {BN_CLICKED, L"Button", 1045, true},
      {BN_CLICKED, L"Button", 1190, false},  // "Check now" changes no setting
      {BN_CLICKED, L"Static", 1045, false},
      {BN_DOUBLECLICKED, L"Button", 1045, false},
      {CBN_SELCHANGE, L"ComboBox", 1085, true},
      {CBN_SELCHANGE, L"ComboBoxEx32", 1085, true},
      {CBN_SELCHANGE, L"ListBox", 1085, false},
      {CBN_DROPDOWN, L"ComboBox", 1085, false},
      {EN_CHANGE, L"", 1034, false},  // a window without a class name
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsTrackedCommand(c.code, c.className, c.id), c.tracked)
        << c.code << " " << std::wstring(c.className).size() << " " << c.id;
}

TEST(ChangeTracking, ListViewChangesOnlyWhenACheckBoxFlips) {
  // A list view keeps the check box as a state image number in bits 12 to 15: 0x1000 is unchecked
  // and 0x2000 checked. Selection and focus use the low bits, so 0x2000 to 0x2003 leaves the box
  // alone, while 0x2003 to 0x1003 flips it. A change from 0 to selected carries no box at all.
  const UINT unchecked = INDEXTOSTATEIMAGEMASK(1);
  const UINT checked = INDEXTOSTATEIMAGEMASK(2);
  const UINT selected = LVIS_SELECTED | LVIS_FOCUSED;
  struct Case {
    UINT code;
    const wchar_t* className;
    UINT oldState;
    UINT newState;
    bool tracked;
  } cases[] = {
      {LVN_ITEMCHANGED, WC_LISTVIEWW, unchecked, checked, true},
      {LVN_ITEMCHANGED, WC_LISTVIEWW, checked, unchecked, true},
      {LVN_ITEMCHANGED, WC_LISTVIEWW, 0, selected, false},
      // A selection that carries the unchanged check state along.
      {LVN_ITEMCHANGED, WC_LISTVIEWW, checked, checked | selected, false},
      {LVN_ITEMCHANGED, WC_LISTVIEWW, unchecked | selected, unchecked, false},
      {LVN_ITEMCHANGED, WC_LISTVIEWW, checked | selected, unchecked | selected, true},
      {LVN_ITEMCHANGING, WC_LISTVIEWW, unchecked, checked, false},
      {LVN_ITEMCHANGED, L"SysTreeView32", unchecked, checked, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsTrackedNotify(c.code, c.className, c.oldState, c.newState), c.tracked)
        << std::hex << c.oldState << " -> " << c.newState;
}

}  // namespace
