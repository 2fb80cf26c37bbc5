/*
 * Checks the on-screen keyboard's fixed tables without opening a window. Two tables meet through
 * the character index: a key with virtual key 0 shows the character found at its index in the
 * string that GetLayoutString picks for the language and shift state. The tests therefore hold
 * both sides to the same 48 positions, then compare chosen rows, characters and key rects with
 * literal values.
 */
#include "app/windows/keyboard/keyboard_tables.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

namespace {

using windows::FindKey;
using windows::FindKeyboardLayout;
using windows::GetLayoutString;
using windows::KeyboardKeyTable;
using windows::KeyboardLayoutTable;

TEST(KeyboardTablesTest, EveryLayoutStringHoldsOneCharacterPerIndex) {
  std::set<LanguageId> languages;
  int withoutCaps = 0;
  for (const auto& layout : KeyboardLayoutTable) {
    SCOPED_TRACE(layout.language);
    // The insert reports false when a language is listed a second time.
    EXPECT_TRUE(languages.insert(layout.language).second);
    ASSERT_NE(layout.normal, nullptr);
    ASSERT_NE(layout.shift, nullptr);
    // A key's index is used directly as a position in the string, so one missing character would
    // shift the keys after it and leave index 47 on the terminator.
    EXPECT_EQ(std::wcslen(layout.normal), 48u);
    EXPECT_EQ(std::wcslen(layout.shift), 48u);
    if (layout.caps) {
      EXPECT_EQ(std::wcslen(layout.caps), 48u);
    } else {
      ++withoutCaps;
    }
  }
  EXPECT_EQ(languages.size(), 29u);
  EXPECT_EQ(withoutCaps, 5);
  // These are the five layouts counted above as having no caps string.
  for (LanguageId id : {5, 27, 42, 55, 56}) EXPECT_EQ(FindKeyboardLayout(id)->caps, nullptr) << id;
  // An id without a layout gives null and no default layout, so callers have to check the result.
  EXPECT_EQ(FindKeyboardLayout(0), nullptr);
  EXPECT_EQ(FindKeyboardLayout(1), nullptr);
  EXPECT_EQ(FindKeyboardLayout(73), nullptr);
}

struct LayoutRow {
  LanguageId language;
  // State 0 selects the normal string, 1 the shift string and 2 the caps string.
  int shiftState;
  const wchar_t* expected;
};

TEST(KeyboardTablesTest, RowsOfSeveralLayouts) {
  // Index 37 has no key but still takes a place in the string, so that the bottom row lines up. In
  // the first row it is the backslash between the apostrophe (36) and z (38); the Cyrillic rows
  // have a space there.
  const LayoutRow rows[] = {
      {17, 0, L"`1234567890-=\\qwertyuiop[]asdfghjkl;'\\zxcvbnm,./"},
      {17, 1, L"~!@#$%^&*()_+|QWERTYUIOP{}ASDFGHJKL:\"\\ZXCVBNM<>?"},
      {46, 0,
       L"\u0451"
       L"1234567890-=\\\u0439\u0446\u0443\u043A\u0435\u043D\u0433\u0448\u0449\u0437"
       L"\u0445\u044A\u0444\u044B\u0432\u0430\u043F\u0440\u043E\u043B\u0434\u0436\u044D "
       L"\u044F\u0447\u0441\u043C\u0438\u0442\u044C\u0431\u044E."},
      {46, 1,
       L"\u0401!\"\u2116;%:?*()_+/\u0419\u0426\u0423\u041A\u0415\u041D\u0413\u0428\u0429\u0417"
       L"\u0425\u042A\u0424\u042B\u0412\u0410\u041F\u0420\u041E\u041B\u0414\u0416\u042D "
       L"\u042F\u0427\u0421\u041C\u0418\u0422\u042C\u0411\u042E,"},
      {23, 2, L"\u2502!\"\u00A7$%&/()=?\u2501'QWERTZUIOP\u00DC*ASDFGHJKL\u00D6\u00C4 YXCVBNM;:-"},
      {21, 0,
       L"\u00B2&\u00E9\"'(-\u00E8_\u00E7\u00E0)=*azertyuiop\u2503$qsdfghjklm\u00F9 wxcvbn,;:!"},
      {52, 1,
       L"\u00BD!\"#\u00A4%&/()=?*\u2504QWERTYUIOP\u00C5\u2503ASDFGHJKL\u00D6\u00C4>ZXCVBNM;:_"},
      {36, 0,
       L"\u00AD"
       L"1234567890-f\u0137\u016Bgjrmvnz\u0113\u010D\u017Eh\u0161usildatec\u2501 "
       L"\u0146b\u012Bkpo\u0101,.\u013C"},
      {54, 1,
       L"\u00E9!'\u2503+%&/()=?_;QWERTYUIOP\u011E\u00DCASDFGHJKL\u015E\u0130>ZXCVBNM\u00D6\u00C7:"},
  };
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.language << " state " << row.shiftState);
    const auto* layout = FindKeyboardLayout(row.language);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(std::wstring(GetLayoutString(*layout, row.shiftState)), row.expected);
  }
}

TEST(KeyboardTablesTest, SpecialCharactersStandWhereTheNationalLayoutHasThem) {
  struct Mark {
    LanguageId language;
    int shiftState;
    int index;
    wchar_t character;
  };
  // Read {26, 2, 14, L'/'} as: in the caps string of language 26, position 14, where the English
  // layout has q, holds a slash.
  const Mark marks[] = {
      {5, 0, 42, 0xE001},  {5, 1, 18, 0xE002},  {5, 1, 30, 0xE003},  {5, 1, 42, 0xE004},
      {42, 1, 17, 0xE005}, {27, 1, 3, 0xE006},  {27, 1, 8, 0xE00B},  {56, 0, 46, 0xE001},
      {56, 1, 34, 0xE00C}, {24, 0, 35, 0x2500}, {24, 1, 15, 0x2506}, {43, 0, 0, 0x2509},
      {49, 0, 0, 0x250D},  {36, 2, 0, 0x00AD},  {26, 2, 0, 0x05B0},  {26, 2, 13, 0x05BB},
      {26, 2, 14, L'/'},   {14, 1, 0, 0x2507},
  };
  for (const Mark& mark : marks) {
    SCOPED_TRACE(testing::Message() << mark.language << " index " << mark.index);
    const auto* layout = FindKeyboardLayout(mark.language);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(GetLayoutString(*layout, mark.shiftState)[mark.index], mark.character);
  }
}

// State 2 tries caps, then shift, then normal; state 1 tries shift, then normal. Values outside 0
// to 2, here 7 and -1, give the normal string.
TEST(KeyboardTablesTest, ShiftAndCapsFallBackToTheOtherString) {
  const windows::KeyboardLayout full = {1, L"n", L"s", L"c"};
  const windows::KeyboardLayout noCaps = {2, L"n", L"s", nullptr};
  const windows::KeyboardLayout normalOnly = {3, L"n", nullptr, nullptr};
  struct Case {
    const windows::KeyboardLayout* layout;
    int state;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {&full, 0, L"n"},       {&full, 1, L"s"},       {&full, 2, L"c"},
      {&full, 7, L"n"},       {&noCaps, 2, L"s"},     {&noCaps, 1, L"s"},
      {&normalOnly, 1, L"n"}, {&normalOnly, 2, L"n"}, {&noCaps, -1, L"n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::wstring(GetLayoutString(*c.layout, c.state)), c.expected)
        << c.layout->language << " " << c.state;
  }
}

TEST(KeyboardTablesTest, KeysCoverThePictureWithoutOverlapping) {
  std::set<int> indices;
  int characterKeys = 0;
  // Starts from a real key, so that the union holds nothing but key areas.
  RECT extent = KeyboardKeyTable[0].rect;
  for (int i = 0; i < windows::kKeyboardKeyCount; ++i) {
    const auto& key = KeyboardKeyTable[i];
    SCOPED_TRACE(i);
    EXPECT_LT(key.rect.left, key.rect.right);
    EXPECT_LT(key.rect.top, key.rect.bottom);
    ::UnionRect(&extent, &extent, &key.rect);
    // Virtual key 0 marks a character key. It has no label because the layout supplies its text,
    // while the other keys must have one, even if it is empty as on the space bar.
    if (key.virtualKey == 0) {
      ++characterKeys;
      EXPECT_EQ(key.label, nullptr);
      EXPECT_TRUE(indices.insert(key.characterIndex).second);
      EXPECT_LT(key.characterIndex, 48);
    } else {
      ASSERT_NE(key.label, nullptr);
    }
    // Comparing with the earlier keys alone covers each pair once. Rects that merely share an edge
    // do not count as overlapping.
    for (int j = 0; j < i; ++j) {
      RECT overlap;
      EXPECT_FALSE(::IntersectRect(&overlap, &key.rect, &KeyboardKeyTable[j].rect)) << j;
    }
  }
  // 48 positions less the unused index 37.
  EXPECT_EQ(characterKeys, 47);
  EXPECT_EQ(indices.count(37), 0u);
  EXPECT_TRUE(::EqualRect(&extent, &windows::kKeyboardDesignExtent));
}

TEST(KeyboardTablesTest, KeysByVirtualKey) {
  struct Case {
    unsigned vk;
    RECT rect;
    const wchar_t* label;
  };
  // Rects are left, top, right, bottom in design units, before scaling. Tab, {6, 48, 53, 68}, is
  // 47 wide and 20 high.
  const Case cases[] = {
      {VK_ESCAPE, {6, 6, 36, 26}, L"Esc"},        {VK_F4, {143, 6, 173, 26}, L"F4"},
      {VK_F5, {191, 6, 221, 26}, L"F5"},          {VK_F12, {426, 6, 456, 26}, L"F12"},
      {VK_BACK, {409, 27, 456, 47}, L"BkSp"},     {VK_TAB, {6, 48, 53, 68}, L"Tab"},
      {VK_CAPITAL, {6, 69, 61, 89}, L"Caps"},     {VK_RETURN, {403, 69, 456, 89}, L"Enter"},
      {VK_LSHIFT, {6, 90, 77, 110}, L"Shift"},    {VK_RSHIFT, {388, 90, 456, 110}, L"Shift"},
      {VK_LCONTROL, {6, 111, 50, 131}, L"Ctrl"},  {VK_LWIN, {51, 111, 84, 131}, L"Win"},
      {VK_LMENU, {85, 111, 124, 131}, L"Alt"},    {VK_SPACE, {125, 111, 248, 131}, L""},
      {VK_RMENU, {249, 111, 291, 131}, L"AltGr"}, {VK_APPS, {292, 111, 332, 131}, L"Apps"},
      {VK_UP, {333, 111, 363, 131}, L"^"},        {VK_DOWN, {364, 111, 394, 131}, L"v"},
      {VK_LEFT, {395, 111, 425, 131}, L"<"},      {VK_RIGHT, {426, 111, 456, 131}, L">"},
  };
  for (const Case& c : cases) {
    const auto* key = FindKey(c.vk);
    ASSERT_NE(key, nullptr) << c.vk;
    EXPECT_TRUE(::EqualRect(&key->rect, &c.rect)) << c.vk;
    EXPECT_EQ(std::wstring(key->label), c.label) << c.vk;
  }
  EXPECT_EQ(FindKey(VK_F13), nullptr);
  // Character keys share virtual key 0; the first is index 0 in the number row.
  EXPECT_EQ(FindKey(0)->characterIndex, 0);
  // The odd ones out of the letter rows.
  for (const auto& key : KeyboardKeyTable) {
    if (key.virtualKey != 0) continue;
    // Apart from index 13, which starts at 426 like F12, these edges sit one unit from a neighbour
    // checked above: 54 follows Tab's 53, 402 precedes Enter's 403, 78 follows the left Shift's 77
    // and 387 precedes the right Shift's 388.
    if (key.characterIndex == 13) {
      EXPECT_EQ(key.rect.left, 426);
    }
    if (key.characterIndex == 14) {
      EXPECT_EQ(key.rect.left, 54);
    }
    if (key.characterIndex == 36) {
      EXPECT_EQ(key.rect.right, 402);
    }
    if (key.characterIndex == 38) {
      EXPECT_EQ(key.rect.left, 78);
    }
    if (key.characterIndex == 47) {
      EXPECT_EQ(key.rect.right, 387);
    }
  }
}

}  // namespace
