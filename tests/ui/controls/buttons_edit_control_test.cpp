// The search box: buttons in the edit's frame, what reaches the parent, and
// when the list of proposals is asked, hidden or driven by keys.
#include "ui/controls/buttons_edit_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/window_messages.h"
#include "ui/theme/color_theme.h"

namespace {

using controls::ButtonInfo;
using controls::ButtonsEditControl;
using controls::kButtonLeft;
using controls::kButtonRight;

// The parent: keeps the edit's reports.
class Parent {
 public:
  Parent() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Parent::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VerbalynxButtonsEditParentTest";
    ::RegisterClassW(&wc);
    hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 100, 100, 400, 100, nullptr,
                              nullptr, wc.hInstance, this);
    edit_ = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                              10, 10, 300, 24, hwnd_, nullptr, wc.hInstance, nullptr);
  }
  ~Parent() { ::DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  HWND edit() const { return edit_; }

  std::vector<int> buttons;
  std::vector<WPARAM> keys;
  std::vector<std::wstring> replaced;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      ::SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<Parent*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
      switch (msg) {
        case WM_EDIT_BUTTON:
          self->buttons.push_back(reinterpret_cast<ButtonInfo*>(wp)->id);
          return 0;
        case WM_EDIT_KEY:
          self->keys.push_back(wp);
          return 0;
        case WM_EDIT_TEXT_REPLACED:
          self->replaced.push_back(reinterpret_cast<const wchar_t*>(lp));
          return 0;
      }
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
  HWND edit_ = nullptr;
};

// Stands in for the list of proposals; a chosen row goes to the edit as the
// real list sends it.
class FakeSuggestions : public controls::SuggestionsPopup {
 public:
  explicit FakeSuggestions(HWND edit) : edit_(edit) {}
  void Request(const std::wstring& text, int x, int y, int width, DWORD context) override {
    requests.push_back(text);
    lastX = x;
    lastY = y;
    lastWidth = width;
    lastContext = context;
    visible = true;
  }
  void Hide() override {
    visible = false;
    ++hides;
  }
  bool IsVisible() const override { return visible; }
  bool ChooseSelected() override {
    if (!visible || selected.empty()) return false;
    ::SendMessageW(edit_, WM_SUGGESTION_CHOSEN, 0, reinterpret_cast<LPARAM>(selected.c_str()));
    return true;
  }
  bool IsOwnWindow(HWND window) const override { return window && window == own; }
  void FocusList() override { ++focused; }
  LRESULT SendToList(UINT msg, WPARAM wparam, LPARAM lparam) override {
    forwarded.push_back(wparam);
    return 0;
  }

  std::vector<std::wstring> requests;
  std::vector<WPARAM> forwarded;
  std::wstring selected;
  bool visible = false;
  int hides = 0;
  int focused = 0;
  int lastX = 0, lastY = 0, lastWidth = 0;
  DWORD lastContext = 0;
  HWND own = nullptr;

 private:
  HWND edit_;
};

void KeyDown(HWND edit, WPARAM key) { ::SendMessageW(edit, WM_KEYDOWN, key, 1); }
void KeyUp(HWND edit, WPARAM key) { ::SendMessageW(edit, WM_KEYUP, key, 0xC0000001); }
void Type(HWND edit, wchar_t c) {
  const WPARAM key = (c >= L'a' && c <= L'z') ? c - L'a' + 'A' : c;
  KeyDown(edit, key);
  ::SendMessageW(edit, WM_CHAR, c, 1);
  KeyUp(edit, key);
}
std::wstring TextOf(HWND edit) {
  wchar_t text[256] = {};
  ::GetWindowTextW(edit, text, 256);
  return text;
}

class ButtonsEditTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(parent_.edit(), nullptr);
    ASSERT_TRUE(edit_.SubclassWindow(parent_.edit()));
  }
  RECT ClientOnScreen() const {
    RECT client{};
    ::GetClientRect(parent_.edit(), &client);
    ::MapWindowPoints(parent_.edit(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
  }
  POINT CentreOf(int id) const {
    RECT rect{};
    EXPECT_TRUE(edit_.GetButtonRect(edit_.FindButton(id), true, rect));
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  LRESULT NcMessage(UINT msg, POINT screen, WPARAM wparam = HTBORDER) {
    return ::SendMessageW(parent_.edit(), msg, wparam, MAKELPARAM(screen.x, screen.y));
  }

  Parent parent_;
  ButtonsEditControl edit_;
};

TEST_F(ButtonsEditTest, ButtonsNarrowTheTextAreaOnTheirSides) {
  const RECT before = ClientOnScreen();
  RECT window{};
  ::GetWindowRect(parent_.edit(), &window);
  EXPECT_EQ(edit_.borderWidth(), before.top - window.top);

  edit_.InsertButton(0, nullptr, kButtonLeft, 2);
  edit_.InsertButton(1, nullptr, kButtonLeft, 14);
  edit_.InsertButton(2, nullptr, kButtonLeft, 14);
  edit_.InsertButton(3, nullptr, kButtonRight);
  edit_.InsertButton(4, nullptr, kButtonRight, 20);
  EXPECT_EQ(edit_.GetSideWidth(kButtonLeft), 30);
  EXPECT_EQ(edit_.GetSideWidth(kButtonRight), 40);
  const RECT after = ClientOnScreen();
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(before.right - after.right, 40);

  // Left buttons follow each other from the left, right ones from the start
  // of the right strip, in list order, each the full inner height.
  RECT rect{};
  ASSERT_TRUE(edit_.GetButtonRect(edit_.FindButton(2), true, rect));
  EXPECT_EQ(rect.left, before.left + 16);
  EXPECT_EQ(rect.right, before.left + 30);
  EXPECT_EQ(rect.top, before.top);
  EXPECT_EQ(rect.bottom, window.bottom - edit_.borderWidth());
  ASSERT_TRUE(edit_.GetButtonRect(edit_.FindButton(3), true, rect));
  EXPECT_EQ(rect.left, before.right - 40);
  EXPECT_EQ(rect.right, before.right - 20);

  edit_.UnsubclassWindow();
  const RECT restored = ClientOnScreen();
  EXPECT_TRUE(::EqualRect(&restored, &before));
}

TEST_F(ButtonsEditTest, ButtonsKeepTheArrowAndOnlyEnabledOnesReportClicks) {
  edit_.InsertButton(1, nullptr, kButtonLeft, 14);
  edit_.InsertButton(3, nullptr, kButtonRight);
  edit_.EnableButton(1, false);
  EXPECT_TRUE(edit_.FindButton(1)->HasState(controls::kButtonDisabled));

  EXPECT_EQ(NcMessage(WM_NCHITTEST, CentreOf(1), 0), HTBORDER);
  EXPECT_EQ(NcMessage(WM_NCHITTEST, CentreOf(3), 0), HTBORDER);
  const RECT client = ClientOnScreen();
  EXPECT_EQ(NcMessage(WM_NCHITTEST, POINT{(client.left + client.right) / 2, client.top + 2}, 0),
            HTCLIENT);

  NcMessage(WM_NCLBUTTONDOWN, CentreOf(1));
  EXPECT_TRUE(parent_.buttons.empty());
  NcMessage(WM_NCLBUTTONDOWN, CentreOf(3));
  EXPECT_EQ(parent_.buttons, std::vector<int>{3});
  edit_.EnableButton(1, true);
  NcMessage(WM_NCLBUTTONDOWN, CentreOf(1));
  EXPECT_EQ(parent_.buttons, (std::vector<int>{3, 1}));
}

TEST_F(ButtonsEditTest, TypingAsksForProposalsAndAnEmptyTextHidesThem) {
  FakeSuggestions list(parent_.edit());
  edit_.SetSuggestionsPopup(&list, 77);
  Type(parent_.edit(), L'a');
  Type(parent_.edit(), L'b');
  EXPECT_EQ(list.requests, (std::vector<std::wstring>{L"a", L"ab"}));
  RECT window{};
  ::GetWindowRect(parent_.edit(), &window);
  EXPECT_EQ(list.lastX, window.left);
  EXPECT_EQ(list.lastY, window.bottom);
  EXPECT_EQ(list.lastWidth, window.right - window.left);
  EXPECT_EQ(list.lastContext, 77u);

  const int hides = list.hides;
  Type(parent_.edit(), L'\b');
  Type(parent_.edit(), L'\b');
  EXPECT_EQ(TextOf(parent_.edit()), L"");
  EXPECT_EQ(list.requests.size(), 3u);  // "a" again, then hidden for the empty text
  EXPECT_EQ(list.requests.back(), L"a");
  EXPECT_EQ(list.hides, hides + 1);
  EXPECT_FALSE(list.visible);
}

TEST_F(ButtonsEditTest, ReleasingShiftAfterTypingAsksNothingMore) {
  FakeSuggestions list(parent_.edit());
  edit_.SetSuggestionsPopup(&list);
  KeyDown(parent_.edit(), VK_SHIFT);
  KeyDown(parent_.edit(), 'A');
  ::SendMessageW(parent_.edit(), WM_CHAR, L'A', 1);
  KeyUp(parent_.edit(), 'A');
  KeyUp(parent_.edit(), VK_SHIFT);
  EXPECT_EQ(list.requests, std::vector<std::wstring>{L"A"});
}

TEST_F(ButtonsEditTest, EnterTakesTheSelectedProposalOrGoesToTheParent) {
  FakeSuggestions list(parent_.edit());
  edit_.SetSuggestionsPopup(&list);
  Type(parent_.edit(), L'h');
  ASSERT_TRUE(list.visible);
  parent_.keys.clear();

  list.selected = L"house";
  KeyDown(parent_.edit(), VK_RETURN);
  EXPECT_TRUE(parent_.keys.empty());
  EXPECT_EQ(TextOf(parent_.edit()), L"house");
  EXPECT_EQ(parent_.replaced, std::vector<std::wstring>{L"house"});
  DWORD start = 1, end = 0;
  ::SendMessageW(parent_.edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  EXPECT_FALSE(list.visible);

  list.visible = true;
  list.selected.clear();
  KeyDown(parent_.edit(), VK_RETURN);
  EXPECT_EQ(parent_.keys, std::vector<WPARAM>{VK_RETURN});
}

TEST_F(ButtonsEditTest, EscapeClosesTheOpenListFirstAndNavigationKeysGoToIt) {
  FakeSuggestions list(parent_.edit());
  edit_.SetSuggestionsPopup(&list);
  Type(parent_.edit(), L'h');
  parent_.keys.clear();

  for (WPARAM key : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END})
    KeyDown(parent_.edit(), key);
  EXPECT_EQ(list.forwarded,
            (std::vector<WPARAM>{VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END}));
  KeyDown(parent_.edit(), VK_TAB);
  KeyUp(parent_.edit(), VK_TAB);
  EXPECT_EQ(list.focused, 1);
  EXPECT_TRUE(parent_.keys.empty());

  KeyDown(parent_.edit(), VK_ESCAPE);
  EXPECT_FALSE(list.visible);
  EXPECT_TRUE(parent_.keys.empty());
  KeyDown(parent_.edit(), VK_ESCAPE);
  EXPECT_EQ(parent_.keys, std::vector<WPARAM>{VK_ESCAPE});
  // Without the list the keys reach the parent.
  KeyDown(parent_.edit(), VK_DOWN);
  EXPECT_EQ(parent_.keys, (std::vector<WPARAM>{VK_ESCAPE, VK_DOWN}));
}

TEST_F(ButtonsEditTest, LosingTheFocusHidesTheListUnlessItGoesToTheList) {
  FakeSuggestions list(parent_.edit());
  list.own = parent_.hwnd();
  edit_.SetSuggestionsPopup(&list);
  Type(parent_.edit(), L'h');
  ::SendMessageW(parent_.edit(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(parent_.hwnd()), 0);
  EXPECT_TRUE(list.visible);
  ::SendMessageW(parent_.edit(), WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(list.visible);
  EXPECT_FALSE(edit_.ForwardToSuggestions(WM_MOUSEWHEEL, 0, 0));
}

// A theme whose edits have a back colour no system colour has.
class EditBackTheme : public theme::ColorTheme {
 public:
  explicit EditBackTheme(COLORREF back) { edit_[kEditNormal].SetBack(back); }
  void DeriveButtonColors(COLORREF, COLORREF) override {}
  bool IsDefault() const override { return false; }
};

TEST(ButtonsEditPaintTest, ButtonsArePaintedInTheThemesEditBackColour) {
  const COLORREF back = RGB(12, 34, 56);
  theme::SetColorTheme(std::make_unique<EditBackTheme>(back), true);
  Parent parent;
  ::ShowWindow(parent.hwnd(), SW_SHOWNOACTIVATE);
  ButtonsEditControl edit;
  ASSERT_TRUE(edit.SubclassWindow(parent.edit()));
  edit.InsertButton(3, nullptr, kButtonRight);
  ::RedrawWindow(parent.edit(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

  RECT button{};
  ASSERT_TRUE(edit.GetButtonRect(edit.FindButton(3), false, button));
  HDC dc = ::GetWindowDC(parent.edit());
  EXPECT_EQ(::GetPixel(dc, (button.left + button.right) / 2, (button.top + button.bottom) / 2),
            back);
  // The text area keeps the edit's own colour.
  EXPECT_NE(::GetPixel(dc, button.left - 10, (button.top + button.bottom) / 2), back);
  ::ReleaseDC(parent.edit(), dc);
  edit.UnsubclassWindow();
  theme::SetColorTheme(nullptr, true);
}

}  // namespace
