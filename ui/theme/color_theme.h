// The colours with which the program paints its windows. The themes
// themselves come with the UI toolkit; the process frame only keeps the
// current one, which starts as the default theme.
#pragma once

#include <memory>

namespace theme {

class ColorTheme {
 public:
  virtual ~ColorTheme() = default;
};

// The theme derived from the system colours.
class DefaultColorTheme : public ColorTheme {};

// Owns the current theme for the whole run.
class CurrentTheme {
 public:
  CurrentTheme() : theme_(std::make_unique<DefaultColorTheme>()) {}
  ColorTheme& get() const { return *theme_; }
  void set(std::unique_ptr<ColorTheme> theme) {
    if (theme) theme_ = std::move(theme);
  }

 private:
  std::unique_ptr<ColorTheme> theme_;
};

CurrentTheme& GetCurrentTheme();

}  // namespace theme
