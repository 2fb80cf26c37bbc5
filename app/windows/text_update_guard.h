// A counter of the UI thread that is above zero while a window writes pane
// text itself, so the main window can tell its own writes from the user's.
#pragma once

namespace windows {

class TextUpdateGuard {
 public:
  static void Raise();
  static void Lower();
  static bool IsActive();
};

// Raises the guard for one scope.
class TextUpdateScope {
 public:
  TextUpdateScope() { TextUpdateGuard::Raise(); }
  TextUpdateScope(const TextUpdateScope&) = delete;
  TextUpdateScope& operator=(const TextUpdateScope&) = delete;
  ~TextUpdateScope() { TextUpdateGuard::Lower(); }
};

}  // namespace windows
