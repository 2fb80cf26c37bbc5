/*
 * Checks how keyboard layouts turn into a list of languages and how that list, with the system
 * language, yields a default pair. The first two tests use fixed input, while the last reads the
 * machine and asserts only what must hold for whatever layouts it has.
 */
#include "foundation/languages/keyboard_layouts.h"

#include <gtest/gtest.h>

namespace {

// The number is only dressed up as a handle; its low 16 bits carry the language.
HKL Layout(uintptr_t value) { return reinterpret_cast<HKL>(value); }

TEST(KeyboardLayouts, LanguagesInLayoutOrderWithoutRepeats) {
  // The leftover 99 shows that the list is cleared first. Both 0x04190419 and 0xF0020419 end in
  // 0x0419 and give 46 once, and the two English layouts give a single 17.
  std::vector<LanguageId> ids = {99};
  LanguagesFromKeyboardLayouts({Layout(0x04190419), Layout(0x04090409), Layout(0xF0020419),
                                Layout(0x04070407), Layout(0x08090809)},
                               ids);
  EXPECT_EQ((std::vector<LanguageId>{46, 17, 23}), ids);

  LanguagesFromKeyboardLayouts({}, ids);
  EXPECT_TRUE(ids.empty());
}

TEST(KeyboardLayouts, DefaultPairRule) {
  const LanguageId E = 17, R = 46, G = 23, F = 21, J = 33;
  // With two languages other than English, the system language goes first if it is one of them: G,
  // F with system F gives F, G. Otherwise the layout order stands.
  const struct {
    std::vector<LanguageId> layouts;
    LanguageId system;
    LanguageId first, second;
  } cases[] = {
      // No layouts.
      {{}, G, G, E},
      {{}, E, E, R},
      // One layout language.
      {{G}, E, G, E},
      {{E}, G, E, G},
      {{E}, E, E, R},
      {{G}, G, G, E},
      // Two: English is always the second when present.
      {{R, E}, R, R, E},
      {{E, R}, R, R, E},
      {{G, F}, E, G, F},
      {{G, F}, F, F, G},
      {{F, G}, F, F, G},
      {{G, F}, J, G, F},
      // Three or more.
      {{G, F, E}, E, G, F},
      {{G, F, J}, R, R, E},
      {{G, F, J}, G, G, E},
  };
  for (const auto& c : cases) {
    // No language has id -1, so an output left unset fails the comparison.
    LanguageId first = -1, second = -1;
    ChooseDefaultLanguagePair(c.layouts, c.system, first, second);
    SCOPED_TRACE(testing::PrintToString(c.layouts) + " system " + std::to_string(c.system));
    EXPECT_EQ(c.first, first);
    EXPECT_EQ(c.second, second);
  }
}

// Whatever this machine has installed, the pair is two different languages.
TEST(KeyboardLayouts, DefaultPairOnThisMachine) {
  std::vector<HKL> layouts;
  EXPECT_TRUE(GetKeyboardLayouts(layouts));
  EXPECT_FALSE(layouts.empty());
  LanguageId first = -1, second = -1;
  DefaultLanguagePair(first, second);
  EXPECT_TRUE(IsLanguage(first));
  EXPECT_TRUE(IsLanguage(second));
  EXPECT_NE(first, second);
}

}  // namespace
