/*
 * Checks a hot key packed into 16 bits: the low byte holds the virtual key, the four bits above it
 * the modifiers, and the top bit marks a double press. The first tests build values in several
 * ways and look at the raw bits and at which values count as empty. The later ones check how a
 * value is turned into text and how single keys are named.
 */
#include "foundation/settings/hot_key.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(HotKey, BitsOfTheValue) {
  HotKey key(0x51, HotKey::kCtrl | HotKey::kShift);
  // Ctrl is 2 and Shift is 4, so the modifiers make 6 and land above the key byte: 0x06 << 8 |
  // 0x51.
  EXPECT_EQ(0x0651, key.GetValue());
  EXPECT_EQ(0x51, key.GetKey());
  EXPECT_EQ(HotKey::kCtrl | HotKey::kShift, key.GetModifiers());
  EXPECT_FALSE(key.IsDouble());

  key.SetDouble(true);
  EXPECT_EQ(0x8651, key.GetValue());
  key.SetDouble(false);
  EXPECT_EQ(0x0651, key.GetValue());

  // Bit 7 of the modifiers lands on the double flag, except through the constructor.
  key.Set(0, 0x80 | HotKey::kCtrl);
  EXPECT_EQ(0x8200, key.GetValue());
  EXPECT_EQ(0x0200, HotKey(0, 0x80 | HotKey::kCtrl).GetValue());
  key.Set(0x41, HotKey::kAlt, true);
  EXPECT_EQ(0x8141, key.GetValue());
  key.Set(0x41, 0x80 | HotKey::kAlt, false);
  // The explicit false wins over bit 7, which leaves Alt (1) and the key 0x41.
  EXPECT_EQ(0x0141, key.GetValue());

  EXPECT_EQ(HotKey(0x0651), HotKey(0x51, HotKey::kCtrl | HotKey::kShift));
  EXPECT_NE(HotKey(0x0651), HotKey(0x8651));
}

TEST(HotKey, EmptyValues) {
  EXPECT_TRUE(HotKey().IsEmpty());
  // The double flag alone and bits 12 to 14 do not make a value count as set. A single modifier
  // does, as 0x0800 shows.
  EXPECT_TRUE(HotKey(0x8000).IsEmpty());
  EXPECT_TRUE(HotKey(0x7000).IsEmpty());
  EXPECT_FALSE(HotKey(0x0800).IsEmpty());
  EXPECT_FALSE(HotKey(0x0041).IsEmpty());
  EXPECT_FALSE(HotKey(0x8200).IsEmpty());
  EXPECT_EQ(L"", HotKey(0x8000).ToString());
}

// The key names are the keyboard's, so the expected texts are built from them.
TEST(HotKey, DisplayTexts) {
  const std::wstring ctrl = GetVirtualKeyName(VK_CONTROL);
  const std::wstring shift = GetVirtualKeyName(VK_SHIFT);
  const std::wstring alt = GetVirtualKeyName(VK_MENU);
  const std::wstring q = GetVirtualKeyName('Q');
  const std::wstring f5 = GetVirtualKeyName(VK_F5);
  ASSERT_FALSE(ctrl.empty());
  ASSERT_FALSE(q.empty());
  // 0x8951 splits into the double flag 0x80, the modifiers 9 (Alt 1 + Win 8) and the key 0x51,
  // which is Q. Modifiers are written in the order Ctrl, Shift, Alt, Win, with the key last.
  const struct {
    uint16_t value;
    std::wstring text;
  } cases[] = {
      {0x8200, L"Double " + ctrl},
      {0x0651, ctrl + L" + " + shift + L" + " + q},
      {0x0800, L"Win"},
      {0x0F74, ctrl + L" + " + shift + L" + " + alt + L" + Win + " + f5},
      {0x0074, f5},
      {0x8951, L"Double " + alt + L" + Win + " + q},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, HotKey(c.value).ToString()) << std::hex << c.value;
}

// Keys that share scan codes with the numeric pad are named as their own keys.
TEST(HotKey, ExtendedKeysAreNotThePadKeys) {
  const struct {
    unsigned key;
    unsigned pad;
  } cases[] = {{VK_HOME, VK_NUMPAD7},
               {VK_LEFT, VK_NUMPAD4},
               {VK_INSERT, VK_NUMPAD0},
               {VK_DELETE, VK_DECIMAL},
               {VK_DIVIDE, VK_OEM_2}};
  for (const auto& c : cases) {
    const std::wstring key = GetVirtualKeyName(c.key);
    EXPECT_FALSE(key.empty()) << c.key;
    EXPECT_NE(GetVirtualKeyName(c.pad), key) << c.key;
  }
  EXPECT_FALSE(GetVirtualKeyName(VK_PAUSE).empty());
}

}  // namespace
