#include "ui/theme/color_theme.h"

namespace theme {

CurrentTheme& GetCurrentTheme() {
  static CurrentTheme current;
  return current;
}

}  // namespace theme
