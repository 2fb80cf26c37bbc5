// The notification-area icon's record through a stand-in shell, and the tray
// menu's items as the settings leave them.
#include <gtest/gtest.h>

#include <string>

#include "app/tray/tray_icon.h"
#include "app/windows/menus/tray_menu.h"
#include "foundation/settings/options.h"
#include "resources/resource.h"
#include "tests/app/hub/fake_shell.h"

namespace {

using app_tests::FakeShell;
using windows::TrayIcon;

// A message-only window: a real handle for the icon's record, with nothing shown on the screen.
HWND MessageWindow() {
  return ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

TEST(TrayIconTest, AddModifyBalloonAndDelete) {
  FakeShell shell;
  HWND window = MessageWindow();
  HICON normal = windows::LoadTrayIcon(windows::kTrayIconNormal);
  HICON mouse = windows::LoadTrayIcon(windows::kTrayIconMouseMode);
  ASSERT_TRUE(normal && mouse && windows::LoadTrayIcon(windows::kTrayIconDisabled));

  TrayIcon icon(windows::kNotifyIconDataSize);
  const std::wstring longTip(200, L'x');
  ASSERT_TRUE(icon.Add(window, normal, longTip));
  ASSERT_EQ(shell.calls.size(), 1u);
  // Refers into the calls vector, which may move its elements when the next call is recorded.
  // Finish reading it before calling the icon again; balloon and modified below are fetched anew
  // for the same reason.
  const NOTIFYICONDATAW& added = shell.Last()->data;
  EXPECT_EQ(shell.Last()->message, static_cast<DWORD>(NIM_ADD));
  // The size given to the constructor ends up in cbSize: 956 here, 952 for the other constant in
  // the next test.
  EXPECT_EQ(added.cbSize, 956u);
  EXPECT_EQ(added.hWnd, window);
  EXPECT_EQ(added.uID, 0u);
  EXPECT_EQ(added.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
  EXPECT_EQ(added.uCallbackMessage, 32938u);
  EXPECT_EQ(added.hIcon, normal);
  // szTip has room for 128 characters, so 127 of the 200 remain in front of the terminating null.
  EXPECT_EQ(std::wstring(added.szTip), std::wstring(127, L'x')) << "cut to fit";

  ASSERT_TRUE(icon.ShowBalloon(L"New version (2.0.0) is available"));
  const NOTIFYICONDATAW& balloon = shell.Last()->data;
  EXPECT_EQ(shell.Last()->message, static_cast<DWORD>(NIM_MODIFY));
  EXPECT_TRUE(balloon.uFlags & NIF_INFO);
  EXPECT_EQ(balloon.uTimeout, 5000u);
  EXPECT_EQ(balloon.dwInfoFlags, static_cast<DWORD>(NIIF_INFO));
  EXPECT_STREQ(balloon.szInfoTitle, L"Verbalynx");
  EXPECT_STREQ(balloon.szInfo, L"New version (2.0.0) is available");

  // A later change of state must not show the balloon again.
  ASSERT_TRUE(icon.Modify(mouse, L"Verbalynx 1.0.0"));
  const NOTIFYICONDATAW& modified = shell.Last()->data;
  // The flag and the text left by ShowBalloon must both be gone from the record that Modify sends.
  EXPECT_FALSE(modified.uFlags & NIF_INFO);
  EXPECT_EQ(modified.szInfo[0], L'\0');
  EXPECT_EQ(modified.hIcon, mouse);
  EXPECT_STREQ(modified.szTip, L"Verbalynx 1.0.0");

  EXPECT_TRUE(icon.Delete());
  EXPECT_EQ(shell.Last()->message, static_cast<DWORD>(NIM_DELETE));
  EXPECT_FALSE(icon.IsAdded());
  const size_t calls = shell.calls.size();
  EXPECT_TRUE(icon.Delete()) << "nothing left to delete";
  EXPECT_EQ(shell.calls.size(), calls);
  ::DestroyWindow(window);
}

TEST(TrayIconTest, FailedAddLeavesNothingToChangeUntilAddedAgain) {
  FakeShell shell;
  HWND window = MessageWindow();
  TrayIcon icon(windows::kNotifyIconDataSizeXp);
  shell.answer = FALSE;  // the shell is not ready yet
  EXPECT_FALSE(icon.Add(window, nullptr, L"tip"));
  EXPECT_FALSE(icon.IsAdded());
  EXPECT_EQ(icon.data().hWnd, nullptr) << "zero-filled";
  EXPECT_FALSE(icon.Modify(nullptr, L"other"));
  EXPECT_FALSE(icon.ShowBalloon(L"text"));
  EXPECT_EQ(shell.calls.size(), 1u) << "only the failed add reached the shell";

  shell.answer = TRUE;
  ASSERT_TRUE(icon.Add(window, nullptr, L"tip"));
  EXPECT_EQ(shell.Last()->data.cbSize, 952u);
  // Adding again replaces the icon instead of adding a second one.
  ASSERT_TRUE(icon.Add(window, nullptr, L"tip"));
  // The failed add, the good add, then a delete and an add for the replacement make four calls.
  // This also guards the index below, which picks the call before the last.
  ASSERT_GE(shell.calls.size(), 4u);
  EXPECT_EQ(shell.calls[shell.calls.size() - 2].message, static_cast<DWORD>(NIM_DELETE));
  ::DestroyWindow(window);
}

struct ItemState {
  bool grey;
  bool checked;
};

// Looking up by command also searches submenus, so the top popup is enough to reach their items.
// For a command that is nowhere in the menu GetMenuState returns -1, with all bits set, and both
// members read true.
ItemState StateOf(HMENU menu, UINT command) {
  const UINT state = ::GetMenuState(menu, command, MF_BYCOMMAND);
  return {(state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0};
}

// The item is a command, or a zero-based position when byPosition is true, which suits an entry
// that opens a submenu. The zeroed buffer makes a failed lookup come back as an empty string.
std::wstring TextOf(HMENU menu, UINT item, bool byPosition) {
  wchar_t text[128] = {};
  ::GetMenuStringW(menu, item, text, 128, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  return text;
}

TEST(TrayMenuTest, ItemsFollowTheSettings) {
  Options options;
  options.SetDefaults();
  options.mouse_mode_on = false;
  options.mouse_mode = 7;  // out of range: the first mode
  options.enable_history = false;
  options.enable_hot_keys = true;
  {
    windows::TrayMenu menu;
    ASSERT_TRUE(menu.Fill(options));
    HMENU popup = menu.popup();
    EXPECT_EQ(::GetMenuDefaultItem(popup, FALSE, 0), static_cast<UINT>(ID_TRAY_SHOW_MAIN));
    EXPECT_EQ(TextOf(popup, ID_TRAY_SHOW_MAIN, false), L"Verbalynx");
    EXPECT_EQ(TextOf(popup, ID_TRAY_TEXT_RECOGNITION, false), L"Text recognition");
    HMENU mouseMenu = nullptr;
    // Gives the entry's position in the popup, which TextOf needs below; a negative result would
    // mean it was not found, so the test stops there.
    const int position = menu.FindSubmenu(&mouseMenu);
    ASSERT_GE(position, 0);
    EXPECT_EQ(TextOf(popup, position, true), L"Mouse mode");

    EXPECT_FALSE(StateOf(popup, ID_TRAY_MOUSE_MODE).checked);
    for (UINT command :
         {ID_TRAY_MOUSE_MODE_ICON, ID_TRAY_MOUSE_MODE_TRANSLATION, ID_TRAY_MOUSE_MODE_READ})
      EXPECT_TRUE(StateOf(popup, command).grey) << command;
    // The mark stays on the chosen mode even while mouse mode is off and the three items are grey.
    // The stored 7 counts as mode 0, hence the icon item.
    EXPECT_TRUE(StateOf(popup, ID_TRAY_MOUSE_MODE_ICON).checked) << "radio of mode 0";
    EXPECT_TRUE(StateOf(popup, ID_TRAY_HISTORY).grey);
    EXPECT_TRUE(StateOf(popup, ID_TRAY_HOT_KEYS).checked);
    EXPECT_FALSE(StateOf(popup, ID_TRAY_EXIT).grey);
  }

  options.mouse_mode_on = true;
  // Modes count from 0, so 2 is the third item, reading, and the mark must have left the icon
  // item.
  options.mouse_mode = 2;
  options.enable_history = true;
  options.enable_hot_keys = false;
  windows::TrayMenu menu;
  ASSERT_TRUE(menu.Fill(options));
  HMENU popup = menu.popup();
  EXPECT_TRUE(StateOf(popup, ID_TRAY_MOUSE_MODE).checked);
  for (UINT command :
       {ID_TRAY_MOUSE_MODE_ICON, ID_TRAY_MOUSE_MODE_TRANSLATION, ID_TRAY_MOUSE_MODE_READ})
    EXPECT_FALSE(StateOf(popup, command).grey) << command;
  EXPECT_TRUE(StateOf(popup, ID_TRAY_MOUSE_MODE_READ).checked);
  EXPECT_FALSE(StateOf(popup, ID_TRAY_MOUSE_MODE_ICON).checked);
  EXPECT_FALSE(StateOf(popup, ID_TRAY_HISTORY).grey);
  EXPECT_FALSE(StateOf(popup, ID_TRAY_HOT_KEYS).checked);
  // Besides freeing the menu, Destroy must clear the handle, so that popup() no longer returns the
  // old one.
  menu.Destroy();
  EXPECT_EQ(menu.popup(), nullptr);
}

}  // namespace
