/*
 * Checks the keyboard records field by field without sending them, then sends a virtual key and
 * two characters through the system and reads what a focused edit received.
 */
#include "app/capture/simulated_keys.h"

#include <gtest/gtest.h>

#include "tests/app/capture/capture_fixture.h"

using namespace capture_test;

namespace {

TEST(SimulatedKeysTest, RecordsCarryTheKeyAndItsFlags) {
  struct Case {
    // The low byte is the virtual key. The 0xE000 prefix adds the extended flag, while 0x0100 adds
    // nothing: 0x0100 | 'C' gives a plain 'C'.
    unsigned key;
    bool isCharacter;
    bool release;
    WORD vk;
    WORD scan;
    DWORD flags;
  } cases[] = {
      {VK_INSERT, false, false, VK_INSERT, 0, 0},
      {0xE000 | VK_INSERT, false, true, VK_INSERT, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP},
      {0x0100 | 'C', false, false, 'C', 0, 0},
      {0x00E9, true, false, 0, 0x00E9, KEYEVENTF_UNICODE},
      {0x4E2D, true, true, 0, 0x4E2D, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    INPUT input = MakeKeyInput(c.key, c.isCharacter, c.release);
    EXPECT_EQ(static_cast<DWORD>(INPUT_KEYBOARD), input.type);
    EXPECT_EQ(c.vk, input.ki.wVk);
    // Scan codes depend on the keyboard layout, so the expected one is looked up here; a character
    // carries its own code instead.
    const WORD scan = c.isCharacter ? c.scan : ::MapVirtualKeyW(c.vk, MAPVK_VK_TO_VSC);
    EXPECT_EQ(scan, input.ki.wScan);
    EXPECT_EQ(c.flags, input.ki.dwFlags);
    EXPECT_EQ(0u, input.ki.time);
    EXPECT_EQ(0u, input.ki.dwExtraInfo);
  }
}

TEST(SimulatedKeysTest, KeysAndCharactersReachTheFocusedWindow) {
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  bool sent = false;
  ASSERT_TRUE(RunWhilePumping([&] {
    sent = SendKeyPress('A', false) && SendKeyPress(0x00E9, true) && SendKeyDown(0x4E2D, true) &&
           SendKeyUp(0x4E2D, true);
  }));
  EXPECT_TRUE(sent);
  // Sending returns before the edit has handled the keys, so pump until all three characters are
  // there.
  PumpKeysUntil([&edit] { return edit.Text().size() >= 3; });
  EXPECT_EQ(L"a\u00E9\u4E2D", edit.Text());
}

}  // namespace
