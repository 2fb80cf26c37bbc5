/*
 * Clicks on a real on-screen keyboard window through mouse messages and checks the keys it sends,
 * its layout and painting, and which window holds the foreground. The fixture shows it over a
 * shared foreground window and gives it a RecordingInput, so a test can compare lists of
 * KeyEvents; one test goes back to real input and reads what reaches an edit control. Latches live
 * in the global key table, and language and placement in the global options, so SetUp resets both
 * before it shows the window.
 */
#include "app/windows/keyboard/keyboard_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/settings/options.h"
#include "platform/gui/window_util.h"
#include "tests/app/windows/test_request_window.h"
#include "ui/draw/dpi.h"
#include "ui/theme/color_theme.h"
#include "tests/support/contact_sheet.h"
#include "foundation/locale/language_pack.h"

namespace {

using windows::KeyboardKey;
using windows::KeyboardKeyTable;
using windows::KeyboardWindow;

// One call on the input interface. For a 'p' event isCharacter tells a character code from a
// virtual key, so {'p', L'c', true} and {'p', VK_F5, false} are different kinds of press even
// though both carry a plain number.
struct KeyEvent {
  char kind;  // 'd' down, 'u' up, 'p' press and release
  unsigned key;
  bool isCharacter;
  bool operator==(const KeyEvent&) const = default;
};

// Used for failure messages. The letter a typed as a character prints as p:61c, and Caps Lock as
// p:14.
std::ostream& operator<<(std::ostream& out, const KeyEvent& e) {
  return out << e.kind << ":" << std::hex << e.key << (e.isCharacter ? "c" : "");
}

// Keeps the calls in the order they come and sends nothing to the system. Reporting success makes
// the window carry on as if the keys had gone out.
class RecordingInput : public windows::KeyboardInput {
 public:
  bool KeyDown(unsigned key) override {
    events.push_back({'d', key, false});
    return true;
  }
  bool KeyUp(unsigned key) override {
    events.push_back({'u', key, false});
    return true;
  }
  bool KeyPress(unsigned key, bool isCharacter) override {
    events.push_back({'p', key, isCharacter});
    return true;
  }
  std::vector<KeyEvent> events;
};

// Returns a reference into the global table, so a test that keeps it sees the state bits change as
// the window sets them.
const KeyboardKey& CharacterKey(int index) {
  for (const KeyboardKey& key : KeyboardKeyTable) {
    if (key.virtualKey == 0 && key.characterIndex == index) return key;
  }
  ADD_FAILURE() << "no key for index " << index;
  // A reference has to refer to something, so the first key stands in once the failure is
  // recorded.
  return KeyboardKeyTable[0];
}

std::wstring WindowText(HWND window) {
  // Room for the terminator is added and then cut off again: "Keyboard" needs a buffer of 9, and
  // the copy reports 8 characters.
  std::wstring text(::GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(::GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

// Typed characters arrive as key messages that only translation turns into
// characters.
bool PumpKeysUntil(const std::function<bool()>& done) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    // Unsigned subtraction gives the right elapsed time even if the tick count wraps. After ten
    // seconds the wait gives up with false.
    if (::GetTickCount() - start > 10000) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    // The wait above ends on new input or after 50 ms, so the condition is looked at again even
    // when no message comes.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return true;
}

// Positions in the layout string: q to p take 14 to 23 and the brackets 24 and 25, so a is 26; z
// is 38, so c is 40.
constexpr int kIndexA = 26;  // "a" on the English layout
constexpr int kIndexC = 40;  // "c"

class KeyboardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key table outlives the window. A latch left by an earlier test would change the
    // characters and the events of this one.
    for (KeyboardKey& key : KeyboardKeyTable) key.state = 0;
    Options& options = GetOptions();
    // The English layout, which kIndexA and kIndexC rely on. The emptied placement keeps a
    // position stored by an earlier Close from carrying over.
    options.language_keyboard = 17;
    options.keyboard_window_placement = WINDOWPLACEMENT{};
    foreground = app_windows_tests::SharedForegroundWindow();
    ASSERT_NE(foreground, nullptr);
    // Set before the window is shown, so that no click can reach the real input.
    keyboard.SetInput(&input);
    ASSERT_TRUE(keyboard.Show(foreground));
    ASSERT_TRUE(keyboard.IsWindow());
  }
  void TearDown() override {
    keyboard.Close();
    for (KeyboardKey& key : KeyboardKeyTable) key.state = 0;
  }

  // Uses the key's rect at the current window size, so clicks still hit after a resize. The point
  // is in client coordinates, as mouse messages need.
  POINT Centre(const KeyboardKey& key) const {
    RECT rect = keyboard.GetKeyRect(key);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  void Down(const KeyboardKey& key) { Button(WM_LBUTTONDOWN, Centre(key)); }
  void Up(const KeyboardKey& key) { Button(WM_LBUTTONUP, Centre(key)); }
  void Click(const KeyboardKey& key) {
    Down(key);
    Up(key);
  }
  void Click(unsigned virtualKey) { Click(*windows::FindKey(virtualKey)); }
  // Sent, not posted, so the window has dealt with the click when this returns and a test can look
  // at the events straight away.
  void Button(UINT msg, POINT at) {
    ::SendMessageW(keyboard.hwnd(), msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                   MAKELPARAM(at.x, at.y));
  }
  bool Latched(unsigned virtualKey) const {
    // The state also carries the pressed bit, so the latch is masked out. The virtual key must be
    // one that the table has, as the result of FindKey is used unchecked.
    return (windows::FindKey(virtualKey)->state & windows::kKeyLatched) != 0;
  }
  void SelectLanguage(LanguageId id) {
    controls::LanguagesComboSimple combo(keyboard.combo());
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(combo.SelectId(id), id);
  }

  HWND foreground = nullptr;
  // Declared before the keyboard, so it is destroyed after the window that holds a pointer to it.
  RecordingInput input;
  KeyboardWindow keyboard;
};

TEST_F(KeyboardWindowTest, ShowsTopmostWithoutTakingTheForeground) {
  HWND window = keyboard.hwnd();
  EXPECT_TRUE(::IsWindowVisible(window));
  EXPECT_EQ(::GetForegroundWindow(), foreground);
  EXPECT_EQ(::GetWindow(window, GW_OWNER), keyboard.owner_window());
  // Comparing with the whole mask requires both bits; testing for nonzero would accept either one.
  EXPECT_EQ(wingui::GetExStyle(window) & (WS_EX_NOACTIVATE | WS_EX_TOPMOST),
            DWORD{WS_EX_NOACTIVATE | WS_EX_TOPMOST});
  EXPECT_EQ(wingui::GetStyle(window) & (WS_THICKFRAME | WS_CAPTION | WS_SYSMENU),
            DWORD{WS_THICKFRAME | WS_CAPTION | WS_SYSMENU});
  // The answer to a mouse click must be not to activate, or the program in front would lose the
  // focus that the typed characters are meant for.
  EXPECT_EQ(::SendMessageW(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
  EXPECT_EQ(WindowText(window), L"Keyboard");
  EXPECT_NE(::SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);

  // A second show keeps it where it is and still leaves the foreground alone.
  ASSERT_TRUE(keyboard.Show(foreground));
  // The same handle means that the window was kept and not built again.
  EXPECT_EQ(keyboard.hwnd(), window);
  EXPECT_EQ(::GetForegroundWindow(), foreground);
}

TEST_F(KeyboardWindowTest, OffersEveryLayoutByNameAndSelectsTheStoredLanguage) {
  controls::LanguagesComboSimple combo(keyboard.combo());
  ASSERT_EQ(combo.GetCount(), windows::kKeyboardLayoutCount);
  std::wstring previous;
  for (int i = 0; i < combo.GetCount(); ++i) {
    EXPECT_NE(windows::FindKeyboardLayout(combo.GetId(i)), nullptr);
    std::wstring name;
    ASSERT_TRUE(combo.GetItemText(name, i));
    EXPECT_EQ(name, GetLanguageName(combo.GetId(i)));
    // The result is 1 for less, 2 for equal and 3 for greater, so a value below 3 accepts
    // ascending names, equal ones included. The first name is compared with an empty string.
    EXPECT_LT(::CompareStringW(LOCALE_USER_DEFAULT, 0, previous.c_str(), -1, name.c_str(), -1),
              CSTR_GREATER_THAN);
    previous = name;
  }
  EXPECT_EQ(keyboard.SelectedLanguage(), 17);

  // Closing stores the language and the placement; the next show takes them.
  SelectLanguage(46);
  ::SetWindowPos(keyboard.hwnd(), nullptr, 100, 120, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  keyboard.Close();
  EXPECT_FALSE(keyboard.IsWindow());
  EXPECT_EQ(GetOptions().language_keyboard, 46);
  EXPECT_EQ(GetOptions().keyboard_window_placement.length, sizeof(WINDOWPLACEMENT));
  ASSERT_TRUE(keyboard.Show(foreground));
  EXPECT_EQ(keyboard.SelectedLanguage(), 46);
  const RECT rect = wingui::GetWindowRect(keyboard.hwnd());
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 120);

  // A language without a layout falls back to the first item.
  keyboard.Close();
  GetOptions().language_keyboard = 2;
  ASSERT_TRUE(keyboard.Show(foreground));
  // The combo box went with the closed window, so the wrapper needs the handle of the new one.
  combo.SetHandle(keyboard.combo());
  EXPECT_EQ(keyboard.SelectedLanguage(), combo.GetId(0));
}

TEST_F(KeyboardWindowTest, ShiftAndCapsPickTheCharacters) {
  const KeyboardKey& a = CharacterKey(kIndexA);
  struct Case {
    // Clicked in this order before the character key.
    std::vector<unsigned> latches;
    // The Shift key held around the character, or 0.
    unsigned heldShift;
    wchar_t typed;
    bool capsAfter;
    // The shift state once the character is typed: a latched Shift is used up, so what remains is
    // 0, or 2 while Caps Lock is on.
    int stateAfter;
  };
  // Caps Lock and Shift together cancel out. With both latched the a comes out small, with Shift
  // still held around it, and afterwards the state is back at 2.
  const Case cases[] = {
      {{}, 0, L'a', false, 0},
      {{VK_LSHIFT}, VK_LSHIFT, L'A', false, 0},
      {{VK_RSHIFT}, VK_RSHIFT, L'A', false, 0},
      {{VK_CAPITAL}, 0, L'A', true, 2},
      {{VK_CAPITAL, VK_LSHIFT}, VK_LSHIFT, L'a', true, 2},
      // Caps Lock is no modifier: its click lets the latched Shift go.
      {{VK_LSHIFT, VK_CAPITAL}, 0, L'A', true, 2},
      // Shift clicked twice is no longer latched.
      {{VK_LSHIFT, VK_LSHIFT}, 0, L'a', false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "typed " << static_cast<char>(c.typed) << " after "
                                    << c.latches.size() << " latches");
    // Holds for each round because the end of the loop takes Caps Lock off again.
    ASSERT_EQ(keyboard.shift_state(), 0);
    for (unsigned latch : c.latches) Click(latch);
    // The latch clicks record presses of their own; dropping them leaves just the events of the
    // character.
    input.events.clear();
    Click(a);
    std::vector<KeyEvent> expected = {{'p', c.typed, true}};
    if (c.heldShift) {
      expected = {{'d', c.heldShift, false}, {'p', c.typed, true}, {'u', c.heldShift, false}};
    }
    EXPECT_EQ(input.events, expected);
    EXPECT_EQ(Latched(VK_CAPITAL), c.capsAfter);
    EXPECT_FALSE(Latched(VK_LSHIFT));
    EXPECT_FALSE(Latched(VK_RSHIFT));
    EXPECT_EQ(keyboard.shift_state(), c.stateAfter);
    // Caps Lock is sent as a key of its own; clicking it again unlatches it.
    if (Latched(VK_CAPITAL)) {
      input.events.clear();
      Click(VK_CAPITAL);
      EXPECT_EQ(input.events, (std::vector<KeyEvent>{{'p', VK_CAPITAL, false}}));
      EXPECT_FALSE(Latched(VK_CAPITAL));
      EXPECT_EQ(keyboard.shift_state(), 0);
    }
  }
}

TEST_F(KeyboardWindowTest, LatchedModifiersAreHeldAroundTheNextKeyOnly) {
  Click(VK_LCONTROL);
  Click(VK_RMENU);
  // A modifier's own click sends its press, and the latch stays.
  EXPECT_EQ(input.events,
            (std::vector<KeyEvent>{{'p', VK_LCONTROL, false}, {'p', VK_RMENU, false}}));
  EXPECT_TRUE(Latched(VK_LCONTROL));
  EXPECT_TRUE(Latched(VK_RMENU));
  input.events.clear();

  Click(CharacterKey(kIndexC));
  // Both modifiers go down before the character and come up after it, in the same order and not
  // reversed. The character itself is sent as it stands in the layout string.
  EXPECT_EQ(input.events, (std::vector<KeyEvent>{{'d', VK_LCONTROL, false},
                                                 {'d', VK_RMENU, false},
                                                 {'p', L'c', true},
                                                 {'u', VK_LCONTROL, false},
                                                 {'u', VK_RMENU, false}}));
  // One key uses the latches up, so the next one is sent without modifiers.
  EXPECT_FALSE(Latched(VK_LCONTROL));
  EXPECT_FALSE(Latched(VK_RMENU));

  // Clicking a latched modifier again takes the latch away.
  Click(VK_LMENU);
  EXPECT_TRUE(Latched(VK_LMENU));
  Click(VK_LMENU);
  EXPECT_FALSE(Latched(VK_LMENU));

  // Keys with a virtual key are sent as such, with the latches around them.
  Click(VK_LSHIFT);
  // Drops the events of the earlier clicks, including the press that latching Shift has just sent.
  input.events.clear();
  Click(VK_F5);
  EXPECT_EQ(input.events,
            (std::vector<KeyEvent>{
                {'d', VK_LSHIFT, false}, {'p', VK_F5, false}, {'u', VK_LSHIFT, false}}));
  // A function key uses up the latch just as a character key does.
  EXPECT_EQ(keyboard.shift_state(), 0);
}

TEST_F(KeyboardWindowTest, ReleasingOverAnotherKeyOrNoKeyTypesNothing) {
  Down(CharacterKey(kIndexA));
  EXPECT_TRUE(keyboard.pressed_key() != nullptr);
  // Between press and release the key is marked as pressed in the table.
  EXPECT_NE(CharacterKey(kIndexA).state & windows::kKeyPressed, 0);
  Up(CharacterKey(kIndexC));
  // Neither the key pressed first nor the one under the pointer is sent, and the pressed mark goes
  // away all the same.
  EXPECT_TRUE(input.events.empty());
  EXPECT_EQ(CharacterKey(kIndexA).state & windows::kKeyPressed, 0);

  Down(CharacterKey(kIndexA));
  // The picture begins 6 design units in from the left and the top, so this point lies in the
  // margin and hits no key.
  Button(WM_LBUTTONUP, POINT{1, 1});
  EXPECT_TRUE(input.events.empty());
  EXPECT_EQ(keyboard.pressed_key(), nullptr);

  // A press between keys, then a release on one.
  Button(WM_LBUTTONDOWN, POINT{1, 1});
  Up(CharacterKey(kIndexA));
  // A release types a key only if the press began on that same key; here the press hit none.
  EXPECT_TRUE(input.events.empty());
}

TEST_F(KeyboardWindowTest, OtherLayoutsTypeTheirOwnCharactersAsTheyAre) {
  SelectLanguage(46);
  Click(CharacterKey(kIndexA));
  SelectLanguage(5);  // Arabic has no caps string: Caps gives the shift string
  Click(VK_CAPITAL);
  // With Caps on, position 18 comes from the shift string, 0xE002. Once Caps is off again,
  // position 42 below comes from the normal string, 0xE001.
  Click(CharacterKey(18));
  Click(VK_CAPITAL);
  Click(CharacterKey(42));
  SelectLanguage(24);  // Greek: a dead-key mark
  Click(CharacterKey(35));
  // The characters arrive exactly as the tables hold them, marks included, and between them come
  // the two Caps Lock clicks as plain key presses.
  EXPECT_EQ(input.events, (std::vector<KeyEvent>{{'p', 0x0444, true},
                                                 {'p', VK_CAPITAL, false},
                                                 {'p', 0xE002, true},
                                                 {'p', VK_CAPITAL, false},
                                                 {'p', 0xE001, true},
                                                 {'p', 0x2500, true}}));
}

TEST_F(KeyboardWindowTest, KeysScaleWithTheWindowAndTheComboStaysAtTheBottomLeft) {
  HWND window = keyboard.hwnd();
  RECT combo{};
  ASSERT_TRUE(keyboard.GetChildRect(keyboard.combo(), combo));
  const RECT client = wingui::GetClientRect(window);
  const int comboLeft = combo.left;
  const int comboBottomGap = client.bottom - combo.bottom;
  const RECT esc = keyboard.GetKeyRect(*windows::FindKey(VK_ESCAPE));
  const RECT right = keyboard.GetKeyRect(*windows::FindKey(VK_RIGHT));
  // The picture spans the width and ends above the combo box.
  EXPECT_EQ(esc.left, ui::ScaleForDpi(6));
  // The right edge should be 6 short of the client width. The range from 2 below to 1 above allows
  // for rounding when the design rect is scaled.
  EXPECT_LE(right.right, client.right - 6 + 1);
  EXPECT_GE(right.right, client.right - 6 - 2);
  EXPECT_LE(right.bottom, combo.top);

  const RECT before = wingui::GetWindowRect(window);
  const int width = before.right - before.left;
  const int height = before.bottom - before.top;
  ::SetWindowPos(window, nullptr, 0, 0, width * 3 / 2, height * 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const RECT grown = wingui::GetClientRect(window);
  ASSERT_TRUE(keyboard.GetChildRect(keyboard.combo(), combo));
  EXPECT_EQ(combo.left, comboLeft);
  EXPECT_EQ(grown.bottom - combo.bottom, comboBottomGap);
  const RECT space = keyboard.GetKeyRect(*windows::FindKey(VK_SPACE));
  // The unscaled design rect, 123 wide and 20 high, so the limits below come to a width above 147
  // and a height above 30.
  const RECT spaceBefore = [&] {
    const auto& key = *windows::FindKey(VK_SPACE);
    return RECT{key.rect.left, key.rect.top, key.rect.right, key.rect.bottom};
  }();
  const windows::KeyScale scale = keyboard.GetKeyScale();
  // The frame grew by 1.5 and 2. The limits are lower because the window frame and the combo box's
  // strip do not belong to the scaled picture.
  EXPECT_GT(scale.sx, 1.2f);
  EXPECT_GT(scale.sy, 1.5f);
  EXPECT_GT(space.right - space.left, (spaceBefore.right - spaceBefore.left) * 12 / 10);
  EXPECT_GT(space.bottom - space.top, (spaceBefore.bottom - spaceBefore.top) * 15 / 10);

  // A click still finds the key at its new place.
  Click(CharacterKey(kIndexA));
  EXPECT_EQ(input.events, (std::vector<KeyEvent>{{'p', L'a', true}}));

  MINMAXINFO info{};
  ::SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // 400 by 200 is a size in design units and has to be scaled before it is compared with the
  // pixels in the answer.
  const SIZE minimum = ui::ScaleSizeForDpi(400, 200);
  EXPECT_EQ(info.ptMinTrackSize.x, minimum.cx);
  EXPECT_EQ(info.ptMinTrackSize.y, minimum.cy);
}

TEST_F(KeyboardWindowTest, EnterOrEscapeClosesTheWindow) {
  for (WPARAM command : {IDOK, IDCANCEL}) {
    // Needed for the second round, because the command of the first destroyed the window. In the
    // first round the window from SetUp is still there.
    ASSERT_TRUE(keyboard.Show(foreground));
    HWND window = keyboard.hwnd();
    ::SendMessageW(window, WM_COMMAND, command, 0);
    EXPECT_FALSE(::IsWindow(window));
  }
}

TEST_F(KeyboardWindowTest, TheFrameMayActivateTheWindowUntilThePointerIsBack) {
  HWND window = keyboard.hwnd();
  // Reads the style afresh on each call, since the window changes it while it runs.
  auto noActivate = [window] { return (wingui::GetExStyle(window) & WS_EX_NOACTIVATE) != 0; };
  ASSERT_TRUE(noActivate());
  ::SendMessageW(window, WM_NCMOUSEMOVE, HTCAPTION, 0);
  // Over the caption the no-activate style is lifted; a mouse move in the client area puts it
  // back.
  EXPECT_FALSE(noActivate());
  ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(noActivate());

  // A move that ends gives the foreground back to the program that had it.
  ::SendMessageW(window, WM_NCMOUSEMOVE, HTCAPTION, 0);
  EXPECT_FALSE(noActivate());
  ::SetForegroundWindow(window);
  ::SendMessageW(window, WM_EXITSIZEMOVE, 0, 0);
  // The end of the move restores the style by itself, without waiting for a mouse move in the
  // client area.
  EXPECT_TRUE(noActivate());
  EXPECT_EQ(::GetForegroundWindow(), foreground);
}

TEST_F(KeyboardWindowTest, PaintsTheKeysOnTheThemesBackground) {
  HWND window = keyboard.hwnd();
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The redraw above paints before it returns, so the pixels can be read at once.
  HDC dc = ::GetDC(window);
  ASSERT_NE(dc, nullptr);
  // Between the keys: the theme's back colour; inside a key: something else.
  const COLORREF back = theme::GetColorTheme()->ClientBackColor();
  const RECT esc = keyboard.GetKeyRect(*windows::FindKey(VK_ESCAPE));
  const RECT f1 = keyboard.GetKeyRect(*windows::FindKey(VK_F1));
  // Halfway between the right edge of Esc and the left edge of F1, at mid-height of the keys, so
  // the point falls in the gap.
  EXPECT_EQ(::GetPixel(dc, (esc.right + f1.left) / 2, (esc.top + esc.bottom) / 2), back);
  const RECT space = keyboard.GetKeyRect(*windows::FindKey(VK_SPACE));
  // The space bar has an empty label, so its centre shows the key's face and not a piece of text.
  EXPECT_NE(::GetPixel(dc, (space.left + space.right) / 2, (space.top + space.bottom) / 2), back);
  ::ReleaseDC(window, dc);
}

// The real thing: a click types into the edit that has the focus in the
// window in front, and the keyboard never takes the foreground.
TEST_F(KeyboardWindowTest, AClickTypesIntoTheProgramInFront) {
  // Without a recorder the window sends its keys through the real input again.
  keyboard.SetInput(nullptr);
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200,
                                24, foreground, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(edit, nullptr);
  ::SetFocus(edit);
  // The focus belongs to a thread's own windows, so this works because the foreground window
  // belongs to the test's thread.
  ASSERT_EQ(::GetFocus(), edit);

  Click(VK_LSHIFT);
  Click(CharacterKey(kIndexA));
  SelectLanguage(46);
  Click(CharacterKey(kIndexA));
  SelectLanguage(5);
  Click(CharacterKey(42));
  auto text = [edit] { return WindowText(edit); };
  // Real input arrives through the message queue some time after the click, so the test pumps
  // messages until three characters are there or the time runs out.
  PumpKeysUntil([&] { return text().size() >= 3; });
  // Shift with a gives a capital A, the same key on layout 46 gives U+0444, and position 42 of
  // layout 5 gives U+E001. The second letter is small, so the latch was used up by the first.
  EXPECT_EQ(text(), L"A\u0444\uE001");
  EXPECT_EQ(::GetForegroundWindow(), foreground);
  // Shift was let go again.
  PumpKeysUntil([] { return true; });
  // The high bit is set while the key is down.
  EXPECT_EQ(::GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  ::DestroyWindow(edit);
}

// A picture for the contact sheet, with the German pack's caption.
TEST_F(KeyboardWindowTest, ContactSheetInGerman) {
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  // SetUp has already shown the window, so it is closed and opened again to be built with the
  // German texts.
  keyboard.Close();
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  ASSERT_TRUE(keyboard.Show(foreground));
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(keyboard.hwnd(), L"keyboard-de"));
  // Empties the pack loaded above so that later tests do not get German captions.
  GetLanguagePack().Clear();
}

}  // namespace
