// The Windows system colours as the themes see them. Themes derive most of
// their shades from these, so tests put a table of their own in place of the
// machine's colours, which differ from one system and user setting to another.
#pragma once

#include <windows.h>

namespace theme {

// The colour value that means "not set": painting skips it or falls back.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

// GetSysColor, or the source put in place by a ScopedSystemColors.
COLORREF SystemColor(int index);

using SystemColorSource = COLORREF (*)(int index);

// Replaces the system colours for its lifetime (UI thread only, like the
// themes themselves).
class ScopedSystemColors {
 public:
  explicit ScopedSystemColors(SystemColorSource source);
  ScopedSystemColors(const ScopedSystemColors&) = delete;
  ScopedSystemColors& operator=(const ScopedSystemColors&) = delete;
  ~ScopedSystemColors();

 private:
  SystemColorSource previous_;
};

}  // namespace theme
