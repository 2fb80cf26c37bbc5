// The installed keyboard layouts as languages, and the pair of languages
// between which automatic detection chooses by default.
#pragma once

#include <windows.h>

#include <vector>

#include "foundation/languages/language_table.h"

// The installed layouts in the system's order; false when there are none.
bool GetKeyboardLayouts(std::vector<HKL>& layouts);

// The language of each layout's language id (the low word of the handle), in
// layout order; ids that are no real language and repeats are left out.
void LanguagesFromKeyboardLayouts(const std::vector<HKL>& layouts, std::vector<LanguageId>& ids);

// The rule itself, on the distinct layout languages and the language of the
// system's user interface.
void ChooseDefaultLanguagePair(const std::vector<LanguageId>& layoutLanguages,
                               LanguageId systemLanguage, LanguageId& first, LanguageId& second);

// The rule on this machine's layouts and user-interface language.
void DefaultLanguagePair(LanguageId& first, LanguageId& second);
