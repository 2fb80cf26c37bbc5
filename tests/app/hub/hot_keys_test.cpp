// Matching pressed keys against stored ones (double presses and lone
// modifiers) and registering the settings' keys with the system.
#include "app/hotkeys/hot_keys.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"

namespace {

using windows::DoublePressState;
using windows::MatchHotKey;

constexpr DWORD kDoubleClick = 500;
constexpr uint16_t kDoubleCtrl = 0x8000 | 0x0200;

TEST(MatchHotKeyTest, SinglePressMatchesOnlyItsOwnCode) {
  DoublePressState state;
  EXPECT_TRUE(MatchHotKey(0x0341, 0x0341, state, 1000, kDoubleClick));
  EXPECT_FALSE(MatchHotKey(0x0241, 0x0341, state, 1000, kDoubleClick));
  EXPECT_FALSE(MatchHotKey(0x0342, 0x0341, state, 1000, kDoubleClick));
  EXPECT_EQ(state.lastPress, 0u) << "single presses never touch the shared time";
}

TEST(MatchHotKeyTest, DoublePressOfCtrlAloneNeedsTwoPressesWithinTheDoubleClickTime) {
  DoublePressState state;
  EXPECT_FALSE(MatchHotKey(0x0200, kDoubleCtrl, state, 1000, kDoubleClick)) << "first press";
  EXPECT_EQ(state.lastPress, 1000u);
  EXPECT_TRUE(MatchHotKey(0x0200, kDoubleCtrl, state, 1300, kDoubleClick)) << "second press";
  EXPECT_EQ(state.lastPress, 0u);
  EXPECT_FALSE(MatchHotKey(0x0200, kDoubleCtrl, state, 1400, kDoubleClick))
      << "a third press starts a new pair";
  EXPECT_TRUE(MatchHotKey(0x0200, kDoubleCtrl, state, 1500, kDoubleClick));

  // Too slow: the second press only starts the next pair.
  EXPECT_FALSE(MatchHotKey(0x0200, kDoubleCtrl, state, 2000, kDoubleClick));
  EXPECT_FALSE(MatchHotKey(0x0200, kDoubleCtrl, state, 2500, kDoubleClick));
  EXPECT_TRUE(MatchHotKey(0x0200, kDoubleCtrl, state, 2600, kDoubleClick));
}

TEST(MatchHotKeyTest, DoublePressComparesKeyAndModifiersOnlyAndSurvivesClockWrap) {
  DoublePressState state;
  const uint16_t doubleCtrlShiftA = 0x8000 | 0x0641;
  EXPECT_FALSE(MatchHotKey(0x0641, doubleCtrlShiftA, state, 10, kDoubleClick));
  // Another key meanwhile leaves the pending press alone.
  EXPECT_FALSE(MatchHotKey(0x0241, doubleCtrlShiftA, state, 20, kDoubleClick));
  EXPECT_EQ(state.lastPress, 10u);
  EXPECT_TRUE(MatchHotKey(0x0641, doubleCtrlShiftA, state, 30, kDoubleClick));

  // The tick count wraps between the two presses.
  EXPECT_FALSE(MatchHotKey(0x0641, doubleCtrlShiftA, state, 0xFFFFFF00u, kDoubleClick));
  EXPECT_TRUE(MatchHotKey(0x0641, doubleCtrlShiftA, state, 0x50u, kDoubleClick));
}

TEST(PressedHotKeyCodeTest, LoneModifierKeysBecomeTheirModifier) {
  struct Case {
    UINT modifiers;
    UINT key;
    uint16_t code;
  };
  const Case cases[] = {
      {MOD_CONTROL, VK_CONTROL, 0x0200},
      {MOD_SHIFT, VK_SHIFT, 0x0400},
      {MOD_ALT, VK_MENU, 0x0100},
      {MOD_WIN, VK_LWIN, 0x0800},
      {MOD_WIN, VK_RWIN, 0x0800},
      // Whatever else the message carries goes with it.
      {MOD_CONTROL | MOD_ALT, 'T', 0x0354},
      {MOD_CONTROL | MOD_SHIFT, VK_F9, 0x0678},
  };
  for (const Case& c : cases)
    EXPECT_EQ(windows::PressedHotKeyCode(MAKELPARAM(c.modifiers, c.key)), c.code)
        << c.modifiers << " " << c.key;
}

class GlobalHotKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                nullptr);
    ASSERT_TRUE(window_);
    options_.SetDefaults();
    for (HotKey& key : options_.hot_keys) key.SetValue(0);
  }
  void TearDown() override { ::DestroyWindow(window_); }

  HWND window_ = nullptr;
  Options options_;
};

TEST_F(GlobalHotKeysTest, RegistersEachSlotOnceAndDropsThemAgain) {
  options_.hot_keys[kHotKeyHistory].SetValue(0x0378);              // Ctrl+Alt+F9
  options_.hot_keys[kHotKeyKeyboard].SetValue(0x0378);             // the same again
  options_.hot_keys[kHotKeyDictionary].SetValue(0x8000 | 0x0379);  // double Ctrl+Alt+F10
  options_.hot_keys[kHotKeyMainWindow].SetValue(0x8000);  // the double flag alone is no key
  windows::GlobalHotKeys keys;
  keys.Register(window_, options_, true);
  EXPECT_EQ(keys.ids(), (std::vector<uint16_t>{0x8379, 0x0378}));

  // Registered means taken: nobody else gets the same combination now.
  EXPECT_FALSE(::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_F9));

  keys.Register(window_, options_, false);
  EXPECT_TRUE(keys.ids().empty());
  ASSERT_TRUE(::RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_F9)) << "given back";

  // Now another holds it: that slot stays without a key, silently.
  keys.Register(window_, options_, true);
  EXPECT_EQ(keys.ids(), (std::vector<uint16_t>{0x8379}));
  ::UnregisterHotKey(nullptr, 1);

  options_.enable_hot_keys = false;
  keys.Register(window_, options_, true);
  EXPECT_TRUE(keys.ids().empty()) << "switched off in the settings";
}

}  // namespace
