// A colour theme read from a JSON file in the "Themes" folder beside the
// program. Such a theme holds fixed colours: it never derives button shades
// from a caller's background. Theme files are only read, never written.
#pragma once

#include <memory>
#include <string>

#include "ui/theme/color_theme.h"

namespace json {
class Object;
}

namespace common {

class ColorThemeFile : public theme::ColorTheme {
 public:
  ColorThemeFile() = default;

  void DeriveButtonColors(COLORREF, COLORREF) override {}
  bool IsDefault() const override { return false; }

  // <name>.json in "Themes"; false when the name is not a single file name,
  // or the file is missing, unreadable, not JSON or its root no object.
  bool Load(const std::wstring& name);
  bool LoadFromFile(const std::wstring& path);
  bool LoadFromText(const std::wstring& text);

 private:
  void ReadCommon(const json::Object* common);
  void ReadWindow(const json::Object* window);
  void ReadWindowButton(const json::Object* windowButton);
  void ReadButton(const json::Object* button);
  void ReadEdit(const json::Object* edit);
  void DeriveEditFromButton();
  void ReadIcon(const json::Object* icon);
};

// "#rgb", "#rrggbb", or a grey as "#g" or "#gg"; the "#" and leading white
// space are optional and whatever follows the digits is ignored. kNoColor
// for any other count of digits.
COLORREF ParseColor(const std::wstring& text);

// The theme of that name, or null for an empty name or a file that fails to
// load; the caller then keeps the built-in theme.
std::unique_ptr<ColorThemeFile> LoadColorThemeFile(const std::wstring& name);

}  // namespace common
