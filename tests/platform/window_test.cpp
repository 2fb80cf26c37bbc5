/*
 * Checks which messages a window object sees while its window is made and destroyed, and who may
 * handle a message in between. RecordingWindow logs what reaches it, and the classes below add a
 * chain of mix-ins, a typed handler that can decline and a button with an object in front of it.
 * Returning false or calling SetHandled(false) hands a message on to the next in line, with
 * default processing at the end.
 */
#include "platform/gui/window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/mixin.h"
#include "tests/platform/test_windows.h"

namespace {

using platform_tests::RecordingWindow;

// Gives messages.size() for a message that never came, so a missing one fails the "earlier than
// WM_CREATE" checks instead of passing them.
size_t IndexOf(const std::vector<UINT>& messages, UINT msg) {
  return static_cast<size_t>(std::find(messages.begin(), messages.end(), msg) - messages.begin());
}

TEST(WindowTest, ObjectSeesTheMessagesBeforeCreate) {
  RecordingWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(window.hwnd(), hwnd);
  EXPECT_EQ(wingui::WindowObject::FromHandle(hwnd), &window);
  size_t create = IndexOf(window.messages, WM_CREATE);
  ASSERT_LT(create, window.messages.size());
  EXPECT_LT(IndexOf(window.messages, WM_NCCREATE), create);
  // Windows sends this one to a sizable top-level window even before WM_NCCREATE, so the object
  // must be tied to its window from the very first message.
  EXPECT_LT(IndexOf(window.messages, WM_GETMINMAXINFO), create);
  // The program keeps GWLP_USERDATA for itself.
  EXPECT_EQ(::GetWindowLongPtrW(hwnd, GWLP_USERDATA), 0);
  ::DestroyWindow(hwnd);
}

TEST(WindowTest, FinalMessageComesAfterTheWindowIsGone) {
  RecordingWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  ::DestroyWindow(hwnd);
  EXPECT_EQ(window.finalMessages, 1);
  // WM_NCDESTROY is the last message a window gets, so nothing may be logged after it.
  EXPECT_EQ(window.messages.back(), static_cast<UINT>(WM_NCDESTROY));
  EXPECT_EQ(window.hwnd(), nullptr);
  // The object can make a new window afterwards.
  EXPECT_NE(window.CreateTopLevel(), nullptr);
  window.Destroy();
}

// Two mix-ins over the owning window: each records what it sees; the first
// handles WM_APP and so hides it from the second and from the window.
template <class T>
struct FirstMixin {
  std::vector<UINT> seen;
  bool ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
    seen.push_back(msg);
    if (msg != WM_APP) return false;
    result = 7;
    return true;
  }
};
template <class T>
struct SecondMixin {
  std::vector<UINT> seen;
  bool ProcessWindowMessage(HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
    seen.push_back(msg);
    return false;
  }
};

class MixedWindow : public RecordingWindow,
                    public FirstMixin<MixedWindow>,
                    public SecondMixin<MixedWindow> {
 public:
  std::vector<UINT> own;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    // The mix-ins run before anything is logged here, so own holds only the messages that both let
    // through.
    if (wingui::ChainMixins<FirstMixin<MixedWindow>, SecondMixin<MixedWindow>>(*this, msg, wparam,
                                                                               lparam, result))
      return true;
    own.push_back(msg);
    return RecordingWindow::ProcessMessage(msg, wparam, lparam, result);
  }
};

TEST(WindowTest, MixinsRunInOrderAndAHandledMessageStopsThere) {
  MixedWindow window;
  ASSERT_NE(window.CreateTopLevel(), nullptr);
  // Both mix-ins have a member called seen, so window.seen would be ambiguous; the casts choose
  // the base.
  auto& first = static_cast<FirstMixin<MixedWindow>&>(window);
  auto& second = static_cast<SecondMixin<MixedWindow>&>(window);
  // Creating the window has already filled the lists. Emptying them lets the checks below compare
  // whole lists.
  first.seen.clear();
  second.seen.clear();
  window.own.clear();

  EXPECT_EQ(window.SendMsg(WM_APP), 7);
  EXPECT_EQ(first.seen, std::vector<UINT>{WM_APP});
  EXPECT_TRUE(second.seen.empty());
  EXPECT_TRUE(window.own.empty());

  // Nobody claims this message, so it passes both mix-ins and reaches the window.
  window.SendMsg(WM_APP + 1);
  EXPECT_EQ(first.seen.back(), static_cast<UINT>(WM_APP + 1));
  EXPECT_EQ(second.seen, std::vector<UINT>{WM_APP + 1});
  EXPECT_EQ(window.own, std::vector<UINT>{WM_APP + 1});
  window.Destroy();
}

// A typed handler that passes its message on still gets default processing.
class ClosingWindow : public RecordingWindow {
 public:
  int closes = 0;
  bool passOn = false;

 protected:
  // Counts as handled unless it says otherwise. With passOn set, WM_CLOSE goes on to
  // DefWindowProc, which destroys the window.
  void OnClose() override {
    ++closes;
    if (passOn) SetHandled(false);
  }
};

TEST(WindowTest, TypedHandlerDecidesWhetherDefaultProcessingRuns) {
  ClosingWindow window;
  HWND hwnd = window.CreateTopLevel();
  ASSERT_NE(hwnd, nullptr);
  window.SendMsg(WM_CLOSE);
  EXPECT_EQ(window.closes, 1);
  EXPECT_TRUE(::IsWindow(hwnd));  // handled: DefWindowProc did not destroy it
  window.passOn = true;
  window.SendMsg(WM_CLOSE);
  EXPECT_EQ(window.closes, 2);
  EXPECT_FALSE(::IsWindow(hwnd));
}

class SuperButton : public wingui::Window {
 public:
  int clicks = 0;

 protected:
  void OnLButtonUp(UINT, POINT) override {
    ++clicks;
    SetHandled(false);  // the button's own procedure still runs
  }
};

TEST(WindowTest, SuperclassOfASystemClassKeepsItsBehaviour) {
  // Must come before Create, which asks for the new class by name.
  ASSERT_TRUE(wingui::RegisterSuperclass(L"Button", L"VerbalynxTest_SuperButton"));
  RecordingWindow parent;
  ASSERT_NE(parent.CreateTopLevel(), nullptr);
  SuperButton button;
  wingui::CreateArgs args;
  args.className = L"VerbalynxTest_SuperButton";
  args.parent = parent.hwnd();
  args.title = L"check";
  args.style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
  args.width = 80;
  args.height = 20;
  args.x = args.y = 0;
  HWND hwnd = button.Create(args);
  ASSERT_NE(hwnd, nullptr);
  ::SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
  // Only the button's own procedure understands the check messages, so the answer shows that it
  // still works behind the object.
  EXPECT_EQ(::SendMessageW(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
  ::SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(button.clicks, 1);
  parent.Destroy();
}

}  // namespace
