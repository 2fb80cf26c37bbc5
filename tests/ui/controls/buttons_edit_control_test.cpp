// The search box: buttons in the edit's frame, what reaches the parent, and
// when the list of proposals is asked, hidden or driven by keys.
#include "ui/controls/buttons_edit_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/window_messages.h"
#include "tests/support/message_pump.h"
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
    // The class is registered once per process; for a later Parent the call fails, but the class
    // is still there, so the result is not looked at.
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Parent::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VerbalynxButtonsEditParentTest";
    ::RegisterClassW(&wc);
    // The this pointer travels in lpCreateParams to Proc, which needs the object to store what the
    // edit reports. The window starts hidden; the paint test shows it before it reads pixels.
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
    // The pointer comes with WM_NCCREATE; messages sent before it, such as WM_GETMINMAXINFO, find
    // null and get the default handling.
    if (msg == WM_NCCREATE) {
      ::SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<Parent*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
      switch (msg) {
        // The id and the replaced text are copied at once, because they come as pointers that need
        // not stay valid after the message.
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

// Answers every request with the same proposals and keeps what it was asked.
class CannedSource : public controls::ISuggestionsProvider {
 public:
  bool GetSuggestions(const std::wstring& text, int context,
                      controls::SuggestionList& out) override {
    for (const wchar_t* word : answer) out.push_back(controls::Suggestion{word, icon});
    return !out.empty();
  }
  // Requests are recorded here and not in GetSuggestions, so the tests count how often the edit
  // asks.
  void BeginRequest(const std::wstring& text, int context) override {
    requests.push_back(text);
    contexts.push_back(context);
  }

  std::vector<const wchar_t*> answer{L"house", L"horse"};
  HICON icon = ::LoadIconW(nullptr, IDI_APPLICATION);
  std::vector<std::wstring> requests;
  std::vector<int> contexts;
};

void KeyDown(HWND edit, WPARAM key) { ::SendMessageW(edit, WM_KEYDOWN, key, 1); }
// 0xC0000001 is a repeat count of 1 with the two top bits that WM_KEYUP carries: the key was down
// and is going up.
void KeyUp(HWND edit, WPARAM key) { ::SendMessageW(edit, WM_KEYUP, key, 0xC0000001); }
void Type(HWND edit, wchar_t c) {
  // Sent messages skip TranslateMessage, so the character is sent by hand between the key
  // messages. The virtual keys of letters are the capitals, so h gives H; the backspace character
  // equals VK_BACK and passes unchanged.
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
    // true asks for screen coordinates, which the non-client messages sent by NcMessage carry.
    EXPECT_TRUE(edit_.GetButtonRect(edit_.FindButton(id), true, rect));
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  LRESULT NcMessage(UINT msg, POINT screen, WPARAM wparam = HTBORDER) {
    return ::SendMessageW(parent_.edit(), msg, wparam, MAKELPARAM(screen.x, screen.y));
  }
  // Waits for the list's fetch and for what it sent to the list's windows.
  void Settle() {
    // The fetch ends outside this call, so its end is awaited first and what it left in the queue
    // is dispatched afterwards; the other way round the list could still be unfilled.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !edit_.suggestions().IsFetching(); }));
    testing_support::PumpPending();
  }
  void TypeAndSettle(wchar_t c) {
    Type(parent_.edit(), c);
    Settle();
  }
  HWND List() { return edit_.suggestions().listHandle(); }
  int Selected() { return static_cast<int>(::SendMessageW(List(), LB_GETCURSEL, 0, 0)); }

  Parent parent_;
  // Declared after the parent, so it goes before the parent's windows are destroyed.
  ButtonsEditControl edit_;
};

TEST_F(ButtonsEditTest, ButtonsNarrowTheTextAreaOnTheirSides) {
  const RECT before = ClientOnScreen();
  RECT window{};
  ::GetWindowRect(parent_.edit(), &window);
  // The border is measured on the edit before it has buttons, so the test does not depend on the
  // system's metrics.
  EXPECT_EQ(edit_.borderWidth(), before.top - window.top);

  edit_.InsertButton(0, nullptr, kButtonLeft, 2);
  edit_.InsertButton(1, nullptr, kButtonLeft, 14);
  edit_.InsertButton(2, nullptr, kButtonLeft, 14);
  edit_.InsertButton(3, nullptr, kButtonRight);
  edit_.InsertButton(4, nullptr, kButtonRight, 20);
  // Left: 2 + 14 + 14 = 30. Right: 20 for the button without a width plus the 20 given = 40.
  EXPECT_EQ(edit_.GetSideWidth(kButtonLeft), 30);
  EXPECT_EQ(edit_.GetSideWidth(kButtonRight), 40);
  const RECT after = ClientOnScreen();
  EXPECT_EQ(after.left - before.left, 30);
  EXPECT_EQ(before.right - after.right, 40);

  // Left buttons follow each other from the left, right ones from the start
  // of the right strip, in list order, each the full inner height.
  RECT rect{};
  ASSERT_TRUE(edit_.GetButtonRect(edit_.FindButton(2), true, rect));
  // Button 2 follows 2 + 14 = 16 pixels and ends at 30; button 3 takes the first 20 of the 40 on
  // the right.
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

  // HTBORDER keeps the arrow, where HTCLIENT would show the edit's text cursor; a disabled button
  // answers the same.
  EXPECT_EQ(NcMessage(WM_NCHITTEST, CentreOf(1), 0), HTBORDER);
  EXPECT_EQ(NcMessage(WM_NCHITTEST, CentreOf(3), 0), HTBORDER);
  const RECT client = ClientOnScreen();
  EXPECT_EQ(NcMessage(WM_NCHITTEST, POINT{(client.left + client.right) / 2, client.top + 2}, 0),
            HTCLIENT);

  // The press alone reports the click; the disabled button stays silent until it is enabled again.
  NcMessage(WM_NCLBUTTONDOWN, CentreOf(1));
  EXPECT_TRUE(parent_.buttons.empty());
  NcMessage(WM_NCLBUTTONDOWN, CentreOf(3));
  EXPECT_EQ(parent_.buttons, std::vector<int>{3});
  edit_.EnableButton(1, true);
  NcMessage(WM_NCLBUTTONDOWN, CentreOf(1));
  EXPECT_EQ(parent_.buttons, (std::vector<int>{3, 1}));
}

TEST_F(ButtonsEditTest, TheEditMakesItsOwnListWithIconsAndDropsItWithItsWindow) {
  CannedSource source;
  EXPECT_FALSE(edit_.suggestions().IsWindow());
  edit_.SetSuggestionsProvider(&source, 77);
  ASSERT_TRUE(edit_.suggestions().IsWindow());
  // Owned by the edit's top-level window, rows drawn with their icons.
  EXPECT_EQ(::GetWindow(edit_.suggestions().hwnd(), GW_OWNER), parent_.hwnd());
  EXPECT_TRUE(::GetWindowLongW(List(), GWL_STYLE) & LBS_OWNERDRAWFIXED);
  TypeAndSettle(L'h');
  ASSERT_TRUE(edit_.IsSuggestionsVisible());
  EXPECT_EQ(::SendMessageW(List(), LB_GETITEMDATA, 0, 0), reinterpret_cast<LRESULT>(source.icon));

  // A new source replaces the list; none leaves the edit without one.
  CannedSource other;
  // Typing o now asks only the new source; the count of the old one stays at 1.
  edit_.SetSuggestionsProvider(&other);
  EXPECT_FALSE(edit_.IsSuggestionsVisible());
  TypeAndSettle(L'o');
  EXPECT_EQ(source.requests.size(), 1u);
  EXPECT_EQ(other.requests.size(), 1u);
  edit_.SetSuggestionsProvider(nullptr);
  EXPECT_FALSE(edit_.suggestions().IsWindow());
  TypeAndSettle(L'u');
  EXPECT_EQ(other.requests.size(), 1u);

  // A list is needed again, to see that its window goes when the edit's window is destroyed.
  edit_.SetSuggestionsProvider(&source);
  HWND popup = edit_.suggestions().hwnd();
  ::DestroyWindow(parent_.edit());
  EXPECT_FALSE(::IsWindow(popup));
}

TEST_F(ButtonsEditTest, TypingAsksForProposalsAndAnEmptyTextHidesThem) {
  CannedSource source;
  edit_.SetSuggestionsProvider(&source, 77);
  TypeAndSettle(L'a');
  TypeAndSettle(L'b');
  EXPECT_EQ(source.requests, (std::vector<std::wstring>{L"a", L"ab"}));
  EXPECT_EQ(source.contexts.back(), 77);
  RECT window{}, popup{};
  ::GetWindowRect(parent_.edit(), &window);
  ::GetWindowRect(edit_.suggestions().hwnd(), &popup);
  // The edit lies at (110, 110) on the screen and is 300 by 24, so the list opens at (110, 134)
  // and is 300 wide.
  EXPECT_EQ(popup.left, window.left);
  EXPECT_EQ(popup.top, window.bottom);
  EXPECT_EQ(popup.right - popup.left, window.right - window.left);

  TypeAndSettle(L'\b');
  TypeAndSettle(L'\b');
  EXPECT_EQ(TextOf(parent_.edit()), L"");
  EXPECT_EQ(source.requests.size(), 3u);  // "a" again, then hidden for the empty text
  EXPECT_EQ(source.requests.back(), L"a");
  EXPECT_FALSE(edit_.IsSuggestionsVisible());
}

TEST_F(ButtonsEditTest, ReleasingShiftAfterTypingAsksNothingMore) {
  CannedSource source;
  edit_.SetSuggestionsProvider(&source);
  // Type sends no Shift, so the messages are sent one by one. Shift comes up last, when A has
  // already been asked for and the text is still the same.
  KeyDown(parent_.edit(), VK_SHIFT);
  KeyDown(parent_.edit(), 'A');
  ::SendMessageW(parent_.edit(), WM_CHAR, L'A', 1);
  KeyUp(parent_.edit(), 'A');
  Settle();
  KeyUp(parent_.edit(), VK_SHIFT);
  Settle();
  EXPECT_EQ(source.requests, std::vector<std::wstring>{L"A"});
}

TEST_F(ButtonsEditTest, EnterTakesTheSelectedProposalOrGoesToTheParent) {
  CannedSource source;
  edit_.SetSuggestionsProvider(&source);
  TypeAndSettle(L'h');
  ASSERT_TRUE(edit_.IsSuggestionsVisible());
  parent_.keys.clear();

  // Nothing selected: Enter reaches the parent.
  ASSERT_EQ(Selected(), LB_ERR);
  KeyDown(parent_.edit(), VK_RETURN);
  EXPECT_EQ(parent_.keys, std::vector<WPARAM>{VK_RETURN});
  EXPECT_TRUE(parent_.replaced.empty());

  parent_.keys.clear();
  ::SendMessageW(List(), LB_SETCURSEL, 0, 0);
  KeyDown(parent_.edit(), VK_RETURN);
  // With a row selected Enter is used up: house replaces the typed h, the parent hears of the new
  // text instead of the key, and the whole word is selected, 0 to 5.
  EXPECT_TRUE(parent_.keys.empty());
  EXPECT_EQ(TextOf(parent_.edit()), L"house");
  EXPECT_EQ(parent_.replaced, std::vector<std::wstring>{L"house"});
  // The start values differ from the expected 0 and 5, so a query that fills in nothing fails the
  // test.
  DWORD start = 1, end = 0;
  ::SendMessageW(parent_.edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  EXPECT_FALSE(edit_.IsSuggestionsVisible());
}

TEST_F(ButtonsEditTest, EscapeClosesTheOpenListFirstAndNavigationKeysGoToIt) {
  CannedSource source;
  edit_.SetSuggestionsProvider(&source);
  TypeAndSettle(L'h');
  ASSERT_TRUE(edit_.IsSuggestionsVisible());
  parent_.keys.clear();

  // With two rows, Down goes from none to 0 and then to 1, Home to 0 and End to 1.
  KeyDown(parent_.edit(), VK_DOWN);
  EXPECT_EQ(Selected(), 0);
  KeyDown(parent_.edit(), VK_DOWN);
  EXPECT_EQ(Selected(), 1);
  KeyDown(parent_.edit(), VK_HOME);
  EXPECT_EQ(Selected(), 0);
  KeyDown(parent_.edit(), VK_END);
  EXPECT_EQ(Selected(), 1);
  // While the list is open these keys and Tab are kept from the parent, whether or not the
  // selection moves.
  for (WPARAM key : {VK_UP, VK_NEXT, VK_PRIOR}) KeyDown(parent_.edit(), key);
  KeyDown(parent_.edit(), VK_TAB);
  KeyUp(parent_.edit(), VK_TAB);
  EXPECT_TRUE(parent_.keys.empty());

  // The first Escape is spent on closing the list; only the second reaches the parent.
  KeyDown(parent_.edit(), VK_ESCAPE);
  EXPECT_FALSE(edit_.IsSuggestionsVisible());
  EXPECT_TRUE(parent_.keys.empty());
  KeyDown(parent_.edit(), VK_ESCAPE);
  EXPECT_EQ(parent_.keys, std::vector<WPARAM>{VK_ESCAPE});
  // Without the list the keys reach the parent.
  KeyDown(parent_.edit(), VK_DOWN);
  EXPECT_EQ(parent_.keys, (std::vector<WPARAM>{VK_ESCAPE, VK_DOWN}));
}

TEST_F(ButtonsEditTest, LosingTheFocusHidesTheListUnlessItGoesToTheList) {
  CannedSource source;
  edit_.SetSuggestionsProvider(&source);
  TypeAndSettle(L'h');
  ASSERT_TRUE(edit_.IsSuggestionsVisible());
  ::SendMessageW(parent_.edit(), WM_KILLFOCUS, reinterpret_cast<WPARAM>(List()), 0);
  // wparam of WM_KILLFOCUS is the window that gets the focus: the list itself keeps the proposals
  // open, null hides them.
  EXPECT_TRUE(edit_.IsSuggestionsVisible());
  EXPECT_TRUE(edit_.ForwardToSuggestions(WM_KEYDOWN, VK_DOWN, 0));
  EXPECT_EQ(Selected(), 0);
  ::SendMessageW(parent_.edit(), WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(edit_.IsSuggestionsVisible());
  // A hidden list takes nothing, and false tells the caller so.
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
  // The theme is shared by the whole program, which is why the end of the test replaces it again.
  theme::SetColorTheme(std::make_unique<EditBackTheme>(back), true);
  // The parent has to be visible, as the pixels of a hidden window cannot be read; it is shown
  // without being activated.
  Parent parent;
  ::ShowWindow(parent.hwnd(), SW_SHOWNOACTIVATE);
  ButtonsEditControl edit;
  ASSERT_TRUE(edit.SubclassWindow(parent.edit()));
  // With no icon the middle of the button shows its bare background. The redraw needs RDW_FRAME
  // because the buttons lie outside the client area, and RDW_UPDATENOW so that it is done before
  // the pixels are read.
  edit.InsertButton(3, nullptr, kButtonRight);
  ::RedrawWindow(parent.edit(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);

  RECT button{};
  // false gives coordinates from the window's corner, which is also where the origin of
  // GetWindowDC lies.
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
