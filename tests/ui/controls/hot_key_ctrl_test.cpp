/*
 * Tests the hot key field at three levels: the function that composes a value from a key and its
 * modifiers, the field window fed with real keyboard input, and the modal dialog around it. The
 * compose cases replace the keyboard state with a set of keys. The field tests inject keystrokes
 * with SendInput, which needs the keyboard focus, so they skip themselves where focus is refused.
 * The dialog test blocks in its modal loop, so a timer set beforehand operates it and leaves its
 * findings in a global for the checks afterwards.
 */
#include "ui/controls/hot_key_ctrl.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "tests/support/message_pump.h"
#include "tests/ui/controls/host_window.h"
#include "ui/window/hot_key_window.h"

namespace {

using controls::ComposeHotKey;
using controls::HotKeyCtrl;
using testing_support::PumpPending;
using testing_support::PumpUntil;

// The keys a case holds down.
std::set<int> g_down;
// Stands in for the real keyboard state, so the result depends only on what the case put into
// g_down.
bool IsDownInCase(int key) { return g_down.count(key) != 0; }

TEST(HotKeyCompose, TheKeyWithTheModifiersHeld) {
  // The low byte of a value is the virtual key and the high byte the modifiers: 1 Alt, 2 Ctrl, 4
  // Shift, 8 Win. Ctrl+Shift+Q is thus 0x51 with 2 + 4 above it, 0x0651. A modifier pressed by
  // itself leaves the low byte zero and adds its own bit, so Shift while Ctrl is held gives
  // 0x0600.
  struct Case {
    UINT key;
    std::set<int> down;
    uint16_t value;
  } cases[] = {
      {'A', {}, 0x0041},
      {VK_CONTROL, {}, 0x0200},
      {VK_LCONTROL, {}, 0x0200},
      {VK_RMENU, {}, 0x0100},
      {VK_SHIFT, {VK_CONTROL}, 0x0600},
      {VK_LWIN, {}, 0x0800},
      {'C', {VK_CONTROL}, 0x0243},
      {'Q', {VK_CONTROL, VK_SHIFT}, 0x0651},
      {VK_F9, {VK_MENU, VK_RWIN}, 0x0978},
      {VK_BACK, {VK_CONTROL}, 0x0208},
      // A key released after its modifier: only what is still down counts.
      {'K', {VK_LSHIFT}, 0x004B},
  };
  for (const Case& c : cases) {
    g_down = c.down;
    EXPECT_EQ(ComposeHotKey(c.key, IsDownInCase), c.value) << c.key;
  }
  g_down.clear();
}

class HotKeyFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class has to exist before CreateWindowExW can make a field of it.
    ASSERT_TRUE(controls::RegisterHotKeyFieldClass());
    ASSERT_NE(host_.CreateHost(300, 60), nullptr);
    field_ = ::CreateWindowExW(0, controls::kHotKeyFieldClass, L"",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 280, 22,
                               host_.hwnd(), reinterpret_cast<HMENU>(1166), nullptr, nullptr);
    ASSERT_NE(field_, nullptr);
    ASSERT_TRUE(ctrl_.Attach(field_));
    ::ShowWindow(host_.hwnd(), SW_SHOW);
    ::SetForegroundWindow(host_.hwnd());
    ::SetFocus(field_);
    PumpPending();
    // Windows may refuse to bring the host to the foreground. The result is kept so that tests
    // using injected keys skip instead of failing.
    focused_ = ::GetFocus() == field_;
  }
  void TearDown() override {
    // Hot keys are registered system-wide and are released by the same window and id. The host
    // still exists here, as members are destroyed only after TearDown.
    for (auto [id, key] : registered_) ::UnregisterHotKey(host_.hwnd(), id);
  }

  // Each pair is a key and whether it goes up. The whole sequence goes into one SendInput call, so
  // other input cannot slip between its keys. SendInput returns before the field has seen
  // anything, hence the short pumping at the end.
  void Send(std::vector<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (auto [key, up] : keys) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = key;
      input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
      inputs.push_back(input);
    }
    ASSERT_EQ(::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
    Settle(50);
  }
  void Press(WORD key) { Send({{key, false}, {key, true}}); }
  // Dispatches messages for the time.
  void Settle(DWORD milliseconds) {
    // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x00000010 it
    // is still 32 milliseconds.
    const DWORD start = ::GetTickCount();
    PumpUntil([&] { return ::GetTickCount() - start >= milliseconds; });
  }

  controls_test::HostWindow host_;
  HWND field_ = nullptr;
  // Declared after host_ and so destroyed before it, while the parent of the attached field is
  // still there.
  HotKeyCtrl ctrl_;
  bool focused_ = false;
  std::vector<std::pair<int, int>> registered_;
};

TEST_F(HotKeyFieldTest, BearsItsClassAndShowsTheValueAsWords) {
  EXPECT_EQ(wingui::GetWindowClassName(field_), L"Verbalynx_HotKeyControl");
  ctrl_.SetValue(HotKey(0x0651));
  EXPECT_EQ(wingui::GetText(field_), HotKey(0x0651).ToString());
  DWORD start = 0, end = 0;
  ::SendMessageW(field_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  // The selection starts at the text length, which puts the caret behind the last character.
  EXPECT_EQ(static_cast<int>(start), ::GetWindowTextLengthW(field_));
  ctrl_.SetValue(HotKey());
  EXPECT_EQ(wingui::GetText(field_), L"");
}

TEST_F(HotKeyFieldTest, KeysAreCapturedNeverTyped) {
  if (!focused_) GTEST_SKIP() << "the field cannot take the keyboard focus here";
  Press('A');
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0x0041);
  EXPECT_EQ(wingui::GetText(field_), HotKey(0x0041).ToString());

  Send({{VK_CONTROL, false}, {'C', false}, {'C', true}, {VK_CONTROL, true}});
  // Ctrl goes up after C, and letting it go must not change the captured value.
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0x0243);

  // Backspace alone clears; with Ctrl it is a combination.
  Press(VK_BACK);
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0);
  EXPECT_EQ(wingui::GetText(field_), L"");
  Send({{VK_CONTROL, false}, {VK_BACK, false}, {VK_BACK, true}, {VK_CONTROL, true}});
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0x0208);
  Press(VK_ESCAPE);
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0);
}

TEST_F(HotKeyFieldTest, ARepeatChangesNothing) {
  // Ctrl+A is there beforehand; a repeat taken for a fresh press would replace it with 0x005A. The
  // message is sent straight to the field, so no focus is needed.
  ctrl_.SetValue(HotKey(0x0241));
  // A key held down repeats with bit 30 of the key data set.
  ::SendMessageW(field_, WM_KEYDOWN, 'Z', (1 << 30) | 1);
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0x0241);
}

TEST_F(HotKeyFieldTest, TheSameCombinationTwiceQuicklyIsItsDoubleForm) {
  if (!focused_) GTEST_SKIP() << "the field cannot take the keyboard focus here";
  Press(VK_CONTROL);
  Press(VK_CONTROL);
  // The double form is the single value with the top bit set: 0x0200 becomes 0x8200. Press pumps
  // for about 50 milliseconds, which keeps the two presses close together.
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0x8200);
  EXPECT_EQ(wingui::GetText(field_).rfind(L"Double ", 0), 0u);
  // A third quick press starts a single combination again.
  Press(VK_CONTROL);
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0x0200);

  // A second press after the double-click time is a single one.
  Settle(::GetDoubleClickTime() + 200);
  Press(VK_CONTROL);
  Settle(::GetDoubleClickTime() + 200);
  Press(VK_CONTROL);
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0x0200);
}

TEST_F(HotKeyFieldTest, ACombinationHeldElsewhereIsClearedAtKeyUp) {
  if (!focused_) GTEST_SKIP() << "the field cannot take the keyboard focus here";
  ASSERT_TRUE(::RegisterHotKey(host_.hwnd(), 7, MOD_CONTROL | MOD_ALT, 'K'));
  // Noted for TearDown, which releases the key even when a check below fails.
  registered_.push_back({7, 'K'});
  // The holder hears the key going down; the field still hears it let go.
  Send({{VK_CONTROL, false},
        {VK_MENU, false},
        {'K', false},
        {'K', true},
        {VK_MENU, true},
        {VK_CONTROL, true}});
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0);
  EXPECT_EQ(wingui::GetText(field_), L"");

  // A free one stays, and the probe leaves it free.
  Send({{VK_CONTROL, false},
        {VK_MENU, false},
        {'J', false},
        {'J', true},
        {VK_MENU, true},
        {VK_CONTROL, true}});
  // J is 0x4A, with Ctrl 2 and Alt 1 above it.
  EXPECT_EQ(ctrl_.GetValue().GetValue(), 0x034A);
  // Registration fails while anyone holds the combination, so success shows that the field has
  // given up its own probe.
  EXPECT_TRUE(::RegisterHotKey(host_.hwnd(), 8, MOD_CONTROL | MOD_ALT, 'J'));
  registered_.push_back({8, 'J'});
}

// Drives the modal dialog from a timer of its loop.
struct DialogScript {
  std::wstring caption;
  UINT command = IDOK;
  std::wstring fieldText;
  std::wstring className;
  // Set together with the two texts above by the timer callback. A timer procedure takes no user
  // pointer, so the script is a global.
  bool found = false;
};
DialogScript g_script;

// Runs once, from inside the dialog's own message loop, and kills its timer first so that it
// cannot fire again. The field is read before F5 is sent, because F5 replaces its content. The
// closing command is posted, not sent, so the callback returns before the dialog handles it.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  HWND dialog = ::FindWindowW(L"#32770", g_script.caption.c_str());
  if (!dialog) return;
  g_script.found = true;
  HWND field = ::GetDlgItem(dialog, IDC_HOT_KEY_FIELD);
  g_script.className = wingui::GetWindowClassName(field);
  g_script.fieldText = wingui::GetText(field);
  // F5 without modifiers, as the field hears it.
  ::SendMessageW(field, WM_KEYDOWN, VK_F5, 1);
  ::SendMessageW(field, WM_KEYUP, VK_F5, 0xC0000001);
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(g_script.command, BN_CLICKED), 0);
}

TEST(HotKeyDialog, EndsWithOneForOkAndEightForCancel) {
  struct Case {
    UINT command;
    INT_PTR result;
  } cases[] = {{IDOK, 1}, {IDCANCEL, 8}};
  for (const Case& c : cases) {
    g_script = DialogScript{};
    // The command number makes the caption differ between the cases, so the search by caption
    // cannot pick up the other case's dialog.
    g_script.caption = L"Show popup window " + std::to_wstring(c.command);
    g_script.command = c.command;
    windows::HotKeyWindow dialog(HotKey(0x0251), g_script.caption);
    ::SetTimer(nullptr, 0, 100, DriveDialog);
    // Blocks until the dialog ends, which is why the timer is started first.
    EXPECT_EQ(dialog.Run(nullptr), c.result);
    EXPECT_TRUE(g_script.found);
    EXPECT_EQ(g_script.className, L"Verbalynx_HotKeyControl");
    EXPECT_EQ(g_script.fieldText, HotKey(0x0251).ToString());
    if (c.result == 1) {
      // F5 came without modifiers, so the value equals the bare virtual key.
      EXPECT_EQ(dialog.GetValue().GetValue(), VK_F5);
    }
  }
}

}  // namespace
