/*
 * Checks that a notification sent to a parent window comes back to the object attached to the
 * control it concerns. The tests play the control's part and send WM_NOTIFY and WM_COMMAND to the
 * parent by hand. The parent's own handler comes first, and what it declines goes on to the
 * child's object.
 */
#include <gtest/gtest.h>

#include "platform/gui/control_subclass.h"
#include "tests/platform/test_windows.h"

namespace {

class NotifyingButton : public wingui::ControlSubclass {
 public:
  int notifications = 0;
  int commands = 0;
  UINT lastCode = 0;

 protected:
  LRESULT OnReflectedNotify(NMHDR& header) override {
    ++notifications;
    lastCode = header.code;
    // A value that default processing would not give, so when the sender gets 99 back, the answer
    // must have come from this object.
    return 99;
  }
  void OnReflectedCommand(UINT code, UINT id) override {
    ++commands;
    lastCode = code;
  }
};

// A parent that handles one command itself and leaves the rest to reflection.
class Parent : public platform_tests::RecordingWindow {
 public:
  int ownCommands = 0;

 protected:
  void OnCommand(UINT code, UINT id, HWND control) override {
    if (code == BN_DOUBLECLICKED) {
      ++ownCommands;
      return;
    }
    // Declining is what lets the command travel on to the child. Without this line the parent
    // would claim BN_CLICKED as well, and the button's object would never see it.
    SetHandled(false);
  }
};

TEST(ReflectionTest, ChildNotificationsReachTheChildObject) {
  Parent parent;
  ASSERT_NE(parent.CreateTopLevel(), nullptr);
  HWND button =
      ::CreateWindowExW(0, L"Button", L"b", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent.hwnd(),
                        reinterpret_cast<HMENU>(300), ::GetModuleHandleW(nullptr), nullptr);
  NotifyingButton object;
  ASSERT_TRUE(object.Attach(button));

  NMHDR header = {button, 300, static_cast<UINT>(NM_CLICK)};
  EXPECT_EQ(::SendMessageW(parent.hwnd(), WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&header)), 99);
  EXPECT_EQ(object.notifications, 1);
  EXPECT_EQ(object.lastCode, static_cast<UINT>(NM_CLICK));

  ::SendMessageW(parent.hwnd(), WM_COMMAND, MAKEWPARAM(300, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(object.commands, 1);
  // What the parent handles itself is not reflected.
  ::SendMessageW(parent.hwnd(), WM_COMMAND, MAKEWPARAM(300, BN_DOUBLECLICKED),
                 reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(parent.ownCommands, 1);
  EXPECT_EQ(object.commands, 1);
  // Takes the button down with its parent while the attached object is still alive.
  parent.Destroy();
}

TEST(ReflectionTest, NotificationsOfControlsWithoutObjectsAreLeftAlone) {
  Parent parent;
  ASSERT_NE(parent.CreateTopLevel(), nullptr);
  HWND button =
      ::CreateWindowExW(0, L"Button", L"b", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent.hwnd(),
                        reinterpret_cast<HMENU>(301), ::GetModuleHandleW(nullptr), nullptr);
  NMHDR header = {button, 301, static_cast<UINT>(NM_CLICK)};
  // No object is attached to this button, so nobody answers the notification and the sender gets
  // 0.
  EXPECT_EQ(::SendMessageW(parent.hwnd(), WM_NOTIFY, 301, reinterpret_cast<LPARAM>(&header)), 0);
  parent.Destroy();
}

}  // namespace
