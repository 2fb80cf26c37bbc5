#include "foundation/locale/language_pack.h"

LanguagePack& GetLanguagePack() {
  static LanguagePack pack;
  return pack;
}
