/*
 * Checks the table of languages that maps ids to names and speech locales, and the look-ups that
 * lead back to an id from a name or a Windows language id. Spot checks cover chosen rows, while
 * other tests walk the whole id range for distinct names and for text direction. Ids outside the
 * table behave like id 0, "Unknown", and unlisted Windows ids fall back to English.
 */
#include "foundation/languages/language_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// An empty locale means that the language has a name but no speech locale, as with id 4.
struct RowCase {
  LanguageId id;
  const wchar_t* name;
  const wchar_t* locale;
};

// Rows from every part of the table: the two special rows, each script
// family, the rows with unusual locales and the last row.
TEST(LanguageTable, RowsSpotChecked) {
  const RowCase cases[] = {
      {0, L"Unknown", L""},
      {1, L"Auto-Detect", L""},
      {2, L"Afrikaans", L"af-ZA"},
      {4, L"Albanian", L""},
      {5, L"Arabic", L"ar-EG"},
      {11, L"Chinese (Simplified)", L"cmn-Hans-CN"},
      {12, L"Chinese (Traditional)", L"cmn-Hant-TW"},
      {17, L"English", L"en-US"},
      {20, L"Filipino", L"fil-PH"},
      {25, L"Haitian Creole", L""},
      {26, L"Hebrew", L"he-IL"},
      {33, L"Japanese", L"ja-JP"},
      {34, L"Georgian", L"ka-GE"},
      {41, L"Norwegian", L"nb-NO"},
      {44, L"Portuguese", L"pt-BR"},
      {46, L"Russian", L"ru-RU"},
      {51, L"Swahili", L"sw"},
      {53, L"Thai", L"th-TH"},
      {59, L"Yiddish", L""},
      {60, L"Esperanto", L""},
      {63, L"Lao", L"lo-LA"},
      {66, L"Sinhala", L"si-LK"},
      {69, L"Khmer", L"km-KH"},
      {70, L"Mongolian", L""},
      {73, L"Marathi", L"mr-IN"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(c.name, GetLanguageName(c.id));
    EXPECT_EQ(c.locale, GetSpeechLocale(c.id));
    // HasSpeechLocale must agree with the locale text: true exactly when that is not empty.
    EXPECT_EQ(c.locale[0] != L'\0', HasSpeechLocale(c.id));
  }
}

TEST(LanguageTable, EveryNameIsDistinctAndLeadsBackToItsId) {
  std::set<std::wstring> names;
  for (LanguageId id = 0; id < kLanguageCount; ++id) {
    std::wstring name = GetLanguageName(id);
    // The insert reports false for a name already seen. Two rows sharing a name would leave one of
    // the ids unreachable by name.
    EXPECT_TRUE(names.insert(name).second) << "duplicate " << id;
    EXPECT_EQ(id, LanguageFromName(name)) << id;
  }
}

TEST(LanguageTable, IdsOutsideTheTableAreUnknown) {
  // The last row is 73, so 74 is the first id past the end.
  for (LanguageId id : {-1, 74, 1000}) {
    EXPECT_EQ(L"Unknown", GetLanguageName(id)) << id;
    EXPECT_EQ(L"", GetSpeechLocale(id)) << id;
    EXPECT_FALSE(IsLanguage(id)) << id;
  }
  // Ids 0 and 1 have rows and names but do not count as languages; real ones run from 2 to 73, and
  // both ends are tested.
  EXPECT_FALSE(IsLanguage(kLanguageUnknown));
  EXPECT_FALSE(IsLanguage(kLanguageAutoDetect));
  EXPECT_TRUE(IsLanguage(2));
  EXPECT_TRUE(IsLanguage(73));
}

TEST(LanguageTable, NamesCompareExactly) {
  // Case and a trailing space both matter, and a failed search gives 0. "Auto-Detect" is still
  // found by name even though IsLanguage rejects its id.
  EXPECT_EQ(17, LanguageFromName(L"English"));
  EXPECT_EQ(0, LanguageFromName(L"english"));
  EXPECT_EQ(0, LanguageFromName(L"English "));
  EXPECT_EQ(0, LanguageFromName(L""));
  EXPECT_EQ(1, LanguageFromName(L"Auto-Detect"));
}

TEST(LanguageTable, RightToLeftSet) {
  std::set<LanguageId> rtl;
  // The range goes one id beyond the table at each end, so an id outside it that counted as
  // right-to-left would appear in the set.
  for (LanguageId id = -1; id <= kLanguageCount; ++id)
    if (IsRightToLeft(id)) rtl.insert(id);
  EXPECT_EQ((std::set<LanguageId>{5, 26, 42, 56, 59}), rtl);
}

TEST(LanguageTable, WindowsLanguageIds) {
  // The low ten bits, the primary language, are often enough: 0x0401 and 0x4001 both give 5. Some
  // need the full value: 0x041A gives 13 but 0x081A gives 47, and 0x0804 gives 11 but 0x0404 gives
  // 12.
  const struct {
    uint16_t langId;
    LanguageId expected;
  } cases[] = {
      {0x0436, 2},
      {0x041C, 4},
      {0x0401, 5},
      {0x4001, 5},
      {0x042B, 6},
      {0x0423, 8},
      {0x0804, 11},
      {0x1404, 11},
      {0x0404, 12},
      {0x041A, 13},
      {0x0813, 16},
      {0x0425, 18},
      {0x0464, 20},
      {0x380C, 21},
      {0x1407, 23},
      {0x040D, 26},
      {0x0810, 31},
      {0x0411, 33},
      {0x0437, 34},
      {0x0814, 41},
      {0x0816, 44},
      {0x0819, 46},
      {0x081A, 47},
      {0x0C1A, 47},
      {0x0C0A, 50},
      {0x500A, 50},
      {0x0441, 51},
      {0x081D, 52},
      {0x0420, 56},
      {0x042A, 57},
      {0x0452, 58},
      {0x043D, 59},
      // Not listed, English among them: all English.
      {0x0409, 17},
      {0x0809, 17},
      {0x0000, 17},
      {0xFFFF, 17},
      {0x0429, 17},
      {0x043F, 17},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, LanguageFromLangId(c.langId)) << std::hex << c.langId;
}

}  // namespace
