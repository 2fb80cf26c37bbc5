/*
 * Checks the life of a window that is created on its first Show under a hidden owner window of its
 * own. Later calls to Show reuse both; Close destroys both, and a Show after that starts again.
 * Small dialog and popup classes count the hooks that Show calls, so the tests can tell creation
 * from mere showing. The same rules are checked for a dialog and for a plain window.
 */
#include "ui/window/window_base.h"

#include <gtest/gtest.h>

#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "tests/ui/window/test_top_window.h"

namespace {

constexpr int kOwnedDialog = 300;
constexpr wchar_t kOwnedPopupClass[] = L"VerbalynxTest_OwnedPopup";

// Works over either kind of base. Since that base depends on the template argument, its hwnd() has
// to be reached through this.
template <class Base>
class Counting : public Base {
 public:
  using Base::Base;
  int created = 0;
  int shown = 0;
  bool custom = false;
  // Starts as true so that the check for false passes only if OnCreated really ran while the
  // window was hidden.
  bool visibleAtOnCreated = true;

  void OnCreated() override {
    ++created;
    visibleAtOnCreated = ::IsWindowVisible(this->hwnd()) != FALSE;
  }
  // True means the window takes care of its own showing. Many tests set it to keep windows off the
  // screen.
  bool ShowCustom() override { return custom; }
  void OnShown() override { ++shown; }
};

class OwnedDialog : public Counting<windows::WindowBase<wingui::Dialog>> {
 public:
  OwnedDialog() : Counting(kOwnedDialog) {}
};

class OwnedPopup : public Counting<windows::WindowBase<wingui::Window>> {
 public:
  // Only fills in the arguments; the window itself is made later, by Show, which supplies the
  // owner.
  OwnedPopup() {
    wingui::WindowClassInfo info;
    info.name = kOwnedPopupClass;
    wingui::RegisterWindowClass(info);
    create_args().className = kOwnedPopupClass;
    create_args().style = WS_POPUP;
    create_args().exStyle = WS_EX_TOPMOST;
    create_args().x = 50;
    create_args().y = 60;
    create_args().width = 120;
    create_args().height = 80;
  }
};

// The application window that asks for the windows.
class ApplicationStandIn : public ui_tests::TopWindow {};

TEST(WindowBaseTest, FirstShowCreatesTheWindowUnderAHiddenOwner) {
  ApplicationStandIn app;
  ASSERT_NE(app.CreateAt(0, 0, 50, 50), nullptr);
  OwnedDialog dialog;
  ASSERT_TRUE(dialog.Show(app.hwnd()));
  HWND window = dialog.hwnd();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(dialog.application_window(), app.hwnd());

  HWND owner = dialog.owner_window();
  ASSERT_NE(owner, nullptr);
  // The application window is remembered but is not the owner: a separate invisible window without
  // a parent stands in between.
  EXPECT_NE(owner, app.hwnd());
  EXPECT_EQ(::GetWindow(window, GW_OWNER), owner);
  EXPECT_TRUE(wingui::HasClassName(owner, L"Static"));
  EXPECT_FALSE(::IsWindowVisible(owner));
  EXPECT_EQ(::GetParent(owner), nullptr);
  EXPECT_NE(::SendMessageW(owner, WM_GETICON, ICON_BIG, 0), 0);

  EXPECT_EQ(dialog.created, 1);
  EXPECT_FALSE(dialog.visibleAtOnCreated);
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_EQ(::GetForegroundWindow(), window);
}

TEST(WindowBaseTest, LaterShowsReuseAndRestoreTheWindow) {
  OwnedDialog dialog;
  ASSERT_TRUE(dialog.Show(nullptr));
  HWND window = dialog.hwnd();
  HWND owner = dialog.owner_window();
  ::ShowWindow(window, SW_MINIMIZE);
  // Makes sure the window really was minimised, or the later check that it is restored would prove
  // nothing.
  ASSERT_TRUE(::IsIconic(window));

  ASSERT_TRUE(dialog.Show(nullptr));
  EXPECT_EQ(dialog.hwnd(), window);
  EXPECT_EQ(dialog.owner_window(), owner);
  EXPECT_FALSE(::IsIconic(window));
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_EQ(dialog.created, 1);
  EXPECT_EQ(dialog.shown, 2);
}

TEST(WindowBaseTest, CloseDestroysOwnerAndWindowAndTheNextShowStartsAgain) {
  OwnedDialog dialog;
  dialog.custom = true;
  ASSERT_TRUE(dialog.Show(nullptr));
  HWND window = dialog.hwnd();
  HWND owner = dialog.owner_window();
  dialog.Close();
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(::IsWindow(owner));
  EXPECT_EQ(dialog.hwnd(), nullptr);
  EXPECT_EQ(dialog.owner_window(), nullptr);

  ASSERT_TRUE(dialog.Show(nullptr));
  EXPECT_EQ(dialog.created, 2);
  EXPECT_TRUE(::IsWindow(dialog.owner_window()));

  // A window that destroyed itself is made again under the same owner.
  owner = dialog.owner_window();
  // Destroys the dialog alone. The owner survives and is used again, unlike after Close, and the
  // creation count goes from 2 to 3.
  dialog.Destroy();
  ASSERT_TRUE(dialog.Show(nullptr));
  EXPECT_EQ(dialog.owner_window(), owner);
  EXPECT_EQ(dialog.created, 3);
}

TEST(WindowBaseTest, CustomShowIsLeftToTheWindow) {
  OwnedDialog dialog;
  dialog.custom = true;
  ASSERT_TRUE(dialog.Show(nullptr));
  ASSERT_TRUE(dialog.Show(nullptr));
  EXPECT_FALSE(::IsWindowVisible(dialog.hwnd()));
  EXPECT_EQ(dialog.created, 1);
  // OnShown is called for both requests although nothing became visible, so it reports a handled
  // Show and not visibility.
  EXPECT_EQ(dialog.shown, 2);
}

TEST(WindowBaseTest, PlainWindowIsMadeFromItsCreateArguments) {
  OwnedPopup popup;
  popup.custom = true;
  ASSERT_TRUE(popup.Show(nullptr));
  ASSERT_NE(popup.hwnd(), nullptr);
  EXPECT_EQ(::GetWindow(popup.hwnd(), GW_OWNER), popup.owner_window());
  EXPECT_EQ(wingui::GetWindowRect(popup.hwnd()).left, 50);
  EXPECT_NE(wingui::GetExStyle(popup.hwnd()) & WS_EX_TOPMOST, 0u);
  EXPECT_EQ(popup.created, 1);
}

// The handles are copied out because the dialog is gone when they are checked.
TEST(WindowBaseTest, DestroyingTheObjectTakesItsWindowsAlong) {
  HWND window = nullptr;
  HWND owner = nullptr;
  {
    OwnedDialog dialog;
    dialog.custom = true;
    ASSERT_TRUE(dialog.Show(nullptr));
    window = dialog.hwnd();
    owner = dialog.owner_window();
  }
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_FALSE(::IsWindow(owner));
}

}  // namespace
