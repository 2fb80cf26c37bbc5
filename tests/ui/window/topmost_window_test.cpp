/*
 * Checks how a window gains an "always on top" entry in its window menu and how choosing it
 * switches the state. The tests send WM_INITMENUPOPUP and WM_SYSCOMMAND straight to the window, so
 * no menu has to open on screen, and then read the menu back item by item. The message log of the
 * base window shows which messages the mix-in passed on and which it kept.
 */
#include "ui/window/topmost_window.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/system/window_functions.h"
#include "platform/gui/mixin.h"
#include "tests/ui/window/test_top_window.h"

namespace {

// The mix-in sees each message first. One that it handles ends there and is not recorded; the
// others go on to TopWindow, which logs them. The tests' counts rely on this order.
class TopmostTestWindow : public ui_tests::TopWindow, public ui::TopmostWindow<TopmostTestWindow> {
 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (wingui::ChainMixins<ui::TopmostWindow<TopmostTestWindow>>(*this, msg, wparam, lparam,
                                                                  result))
      return true;
    return TopWindow::ProcessMessage(msg, wparam, lparam, result);
  }
};

struct MenuItem {
  UINT id;
  bool separator;
  bool checked;
  std::wstring text;
};

// Looks the item up by position, since a separator has no useful id. The buffer starts zeroed, so
// an item without text gives an empty string.
MenuItem ItemAt(HMENU menu, int position) {
  wchar_t text[128] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
  info.dwTypeData = text;
  info.cch = 128;
  ::GetMenuItemInfoW(menu, position, TRUE, &info);
  return {info.wID, (info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_CHECKED) != 0, text};
}

int CountItems(HMENU menu, UINT id) {
  int found = 0;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) found += ItemAt(menu, i).id == id ? 1 : 0;
  return found;
}

// The high word of the last parameter says whether the popup is the window menu; passing false
// imitates any other popup.
void OpenWindowMenu(HWND window, HMENU menu, bool windowMenu = true) {
  ::SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(0, windowMenu ? 1 : 0));
}

// Gives the first match, or -1 when the menu has no such id.
int PositionOf(HMENU menu, UINT id) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    if (ItemAt(menu, i).id == id) return i;
  return -1;
}

TEST(TopmostWindowTest, ItemAndSeparatorGoBeforeClose) {
  TopmostTestWindow window;
  ASSERT_NE(window.CreateAt(20, 20, 300, 200, WS_POPUP | WS_SYSMENU), nullptr);
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenuW(menu, MF_STRING, SC_MOVE, L"Move");
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuW(menu, MF_STRING, SC_CLOSE, L"Close");
  OpenWindowMenu(window.hwnd(), menu);
  // The window's own handlers still see the message.
  EXPECT_EQ(window.Count(WM_INITMENUPOPUP), 1u);

  // Three entries become five: Move and the old separator stay at 0 and 1, the new item takes 2,
  // its own separator 3, and Close moves from 2 to 4.
  ASSERT_EQ(::GetMenuItemCount(menu), 5);
  MenuItem item = ItemAt(menu, 2);
  EXPECT_EQ(item.id, ui::kTopmostCommand);
  EXPECT_EQ(item.text, L"Always On Top");
  EXPECT_FALSE(item.checked);
  EXPECT_TRUE(ItemAt(menu, 3).separator);
  EXPECT_EQ(ItemAt(menu, 4).id, static_cast<UINT>(SC_CLOSE));

  // Opening again updates the one item in place.
  SetTopmost(window.hwnd(), true);
  window.SetTopmostMenuText(L"Immer im Vordergrund");
  OpenWindowMenu(window.hwnd(), menu);
  ASSERT_EQ(::GetMenuItemCount(menu), 5);
  item = ItemAt(menu, 2);
  EXPECT_EQ(item.id, ui::kTopmostCommand);
  EXPECT_TRUE(item.checked);
  EXPECT_EQ(item.text, L"Immer im Vordergrund");
  ::DestroyMenu(menu);
}

TEST(TopmostWindowTest, TheWindowsOwnSystemMenuGetsTheItemOnce) {
  TopmostTestWindow window;
  ASSERT_NE(window.CreateAt(20, 20, 300, 200, WS_POPUP | WS_SYSMENU), nullptr);
  // FALSE asks for the window's own copy of the system menu, so the additions do not touch other
  // windows.
  HMENU menu = ::GetSystemMenu(window.hwnd(), FALSE);
  ASSERT_NE(menu, nullptr);
  OpenWindowMenu(window.hwnd(), menu);
  OpenWindowMenu(window.hwnd(), menu);
  EXPECT_EQ(CountItems(menu, ui::kTopmostCommand), 1);
  const int close = PositionOf(menu, SC_CLOSE);
  // Close needs at least two entries before it, or close - 2 below would be a negative position.
  ASSERT_GE(close, 2);
  EXPECT_EQ(ItemAt(menu, close - 2).id, ui::kTopmostCommand);
  EXPECT_TRUE(ItemAt(menu, close - 1).separator);
}

TEST(TopmostWindowTest, OtherMenusAreLeftAlone) {
  TopmostTestWindow window;
  ASSERT_NE(window.CreateAt(20, 20, 300, 200, WS_POPUP | WS_SYSMENU), nullptr);
  // Without Close there is no place to insert before, so the menu keeps its single entry even
  // though it is announced as the window menu.
  HMENU withoutClose = ::CreatePopupMenu();
  ::AppendMenuW(withoutClose, MF_STRING, SC_MOVE, L"Move");
  OpenWindowMenu(window.hwnd(), withoutClose);
  EXPECT_EQ(::GetMenuItemCount(withoutClose), 1);

  // A menu with Close that is not the window menu.
  HMENU popup = ::CreatePopupMenu();
  ::AppendMenuW(popup, MF_STRING, SC_CLOSE, L"Close");
  OpenWindowMenu(window.hwnd(), popup, false);
  EXPECT_EQ(::GetMenuItemCount(popup), 1);
  ::DestroyMenu(withoutClose);
  ::DestroyMenu(popup);
}

TEST(TopmostWindowTest, OnlyTheExactCommandTogglesTopmost) {
  TopmostTestWindow window;
  ASSERT_NE(window.CreateAt(20, 20, 300, 200, WS_POPUP | WS_SYSMENU), nullptr);
  ASSERT_FALSE(IsTopmost(window.hwnd()));
  ::SendMessageW(window.hwnd(), WM_SYSCOMMAND, ui::kTopmostCommand, 0);
  EXPECT_TRUE(IsTopmost(window.hwnd()));
  // Handled: the window's own handler never sees it.
  EXPECT_EQ(window.Count(WM_SYSCOMMAND), 0u);
  ::SendMessageW(window.hwnd(), WM_SYSCOMMAND, ui::kTopmostCommand, 0);
  EXPECT_FALSE(IsTopmost(window.hwnd()));

  // 1008 carries the system's low bits; it is not the item.
  ::SendMessageW(window.hwnd(), WM_SYSCOMMAND, ui::kTopmostCommand + 8, 0);
  EXPECT_FALSE(IsTopmost(window.hwnd()));
  // The two exact commands were kept by the mix-in, so this altered one is the first that the
  // window's own handler records.
  EXPECT_EQ(window.Count(WM_SYSCOMMAND), 1u);
}

}  // namespace
