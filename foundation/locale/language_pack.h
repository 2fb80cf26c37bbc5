// The user-interface texts of the chosen language, with the program's own
// English resources as the fallback. The pack itself comes with the locales.
#pragma once

class LanguagePack {
 public:
  LanguagePack() = default;
  LanguagePack(const LanguagePack&) = delete;
  LanguagePack& operator=(const LanguagePack&) = delete;
  ~LanguagePack() = default;
};

LanguagePack& GetLanguagePack();
