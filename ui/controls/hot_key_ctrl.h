// An edit box that captures a key combination instead of text: it shows the
// combination as words, turns the same combination pressed twice within the
// double-click time into its double form, and clears itself when another
// program holds the combination.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/settings/hot_key.h"
#include "platform/gui/control_subclass.h"

namespace controls {

// The capture exceptions, the hot-key handler, the options window and the
// skin know the program's own field by this class name.
constexpr wchar_t kHotKeyFieldClass[] = L"Verbalynx_HotKeyControl";

// Registers the field's class (a copy of the system edit class) so that
// dialog templates can name it; true when it is registered.
bool RegisterHotKeyFieldClass();

// Whether a virtual key is held down; the field asks GetKeyState.
using KeyDownTest = bool (*)(int virtualKey);
bool IsKeyDownNow(int virtualKey);

// The combination of the key with the modifiers held (or being the key
// itself): modifier bits in 8 to 11, the key in the low byte unless it is a
// modifier. Bit 15 is never set.
uint16_t ComposeHotKey(UINT virtualKey, KeyDownTest isDown);

class HotKeyCtrl : public wingui::ControlSubclass {
 public:
  static constexpr UINT_PTR kDoublePressTimer = 1;

  HotKey GetValue() const { return value_; }
  void SetValue(HotKey value);
  void UpdateText();

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void OnKeyDown(UINT key, LPARAM flags) override;
  void OnKeyUp(UINT key);
  void OnTimer(UINT_PTR id) override;

  HotKey value_;
  bool doublePressArmed_ = false;
  bool keyUpProbed_ = false;
};

}  // namespace controls
