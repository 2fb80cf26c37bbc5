/*
 * Turns the installed keyboard layouts into a default pair of languages. DefaultLanguagePair runs
 * the steps in order: layout handles, distinct language ids, then the choice. A failed layout
 * query leaves the language list empty, which the choice treats as a machine without layouts, so a
 * pair still comes out.
 */
#include "foundation/languages/keyboard_layouts.h"

#include <algorithm>

bool GetKeyboardLayouts(std::vector<HKL>& layouts) {
  layouts.clear();
  int count = ::GetKeyboardLayoutList(0, nullptr);
  if (count <= 0) return false;
  layouts.resize(count);
  count = ::GetKeyboardLayoutList(count, layouts.data());
  if (count <= 0) {
    layouts.clear();
    return false;
  }
  // The second call may copy fewer handles than the first one counted, so the vector shrinks to
  // those filled in.
  layouts.resize(count);
  return true;
}

void LanguagesFromKeyboardLayouts(const std::vector<HKL>& layouts, std::vector<LanguageId>& ids) {
  ids.clear();
  for (HKL layout : layouts) {
    // A language id missing from the map comes back as English, so such a layout counts as 17.
    LanguageId id =
        LanguageFromLangId(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(layout) & 0xFFFF));
    if (!IsLanguage(id)) continue;
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
}

void ChooseDefaultLanguagePair(const std::vector<LanguageId>& layoutLanguages,
                               LanguageId systemLanguage, LanguageId& first, LanguageId& second) {
  const LanguageId s = systemLanguage;
  const LanguageId e = kLanguageEnglish;
  const LanguageId r = kLanguageRussian;
  auto set = [&](LanguageId a, LanguageId b) {
    first = a;
    second = b;
  };
  switch (layoutLanguages.size()) {
    case 0:
      if (s == e)
        set(e, r);
      else
        set(s, e);
      return;
    case 1: {
      LanguageId a = layoutLanguages[0];
      if (a != s)
        set(a, s);
      else if (s == e)
        set(e, r);
      else
        set(a, e);
      return;
    }
    // English goes second when present; otherwise a matching system language goes first: layouts
    // 46 and 23 with system language 23 give (23, 46).
    case 2: {
      LanguageId a = layoutLanguages[0];
      LanguageId b = layoutLanguages[1];
      if (a == e)
        set(b, e);
      else if (b == e)
        set(a, e);
      else if (b == s && a != s)
        set(b, a);
      else
        set(a, b);
      return;
    }
    // With three or more, the layouts matter only when the system language is English.
    default:
      if (s != e)
        set(s, e);
      else
        set(layoutLanguages[0], layoutLanguages[1]);
      return;
  }
}

void DefaultLanguagePair(LanguageId& first, LanguageId& second) {
  std::vector<HKL> layouts;
  std::vector<LanguageId> languages;
  if (GetKeyboardLayouts(layouts)) LanguagesFromKeyboardLayouts(layouts, languages);
  ChooseDefaultLanguagePair(languages, LanguageFromLangId(::GetSystemDefaultUILanguage()), first,
                            second);
}
