// The on-screen keyboard: an always-on-top window with a picture of the keys
// that types a clicked key into the program that has the keyboard focus, in
// the layout of the chosen language, without ever taking the focus itself.
#pragma once

#include <windows.h>

#include "app/windows/keyboard/keyboard_input.h"
#include "app/windows/keyboard/keyboard_tables.h"
#include "foundation/locale/locale_observer.h"
#include "platform/gui/dialog.h"
#include "ui/controls/languages_combo.h"
#include "ui/layout/layout_manager.h"
#include "ui/window/window_base.h"

namespace windows {

constexpr int kKeyboardDialogId = 162;
constexpr int kKeyboardIconId = 163;
constexpr int kKeyboardLanguageComboId = 1064;
constexpr int kKeyboardFocusSinkId = 1155;
constexpr unsigned kKeyboardCaptionStringId = 188;

struct KeyScale {
  float sx;
  float sy;
};

class KeyboardWindow : public WindowBase<wingui::Dialog>,
                       public layout::LayoutManager<KeyboardWindow>,
                       public common::LocaleObserver {
 public:
  KeyboardWindow();
  ~KeyboardWindow() override;

  using WindowBase<wingui::Dialog>::hwnd;

  bool ShowCustom() override;
  SIZE GetMinSize() override;
  void OnLocaleChanged() override;

  // Stores the chosen language and the window placement in the options.
  void SaveState();

  // Key presses go there instead of into the system's input stream.
  void SetInput(KeyboardInput* input) { input_ = input ? input : &GetSystemKeyboardInput(); }

  int shift_state() const { return shiftState_; }
  HWND combo() const { return combo_.handle(); }
  const KeyboardKey* pressed_key() const { return pressedKey_; }
  LanguageId SelectedLanguage() const;

  KeyScale GetKeyScale() const;
  // The key's rectangle in client pixels.
  RECT GetKeyRect(const KeyboardKey& key) const;
  RECT GetKeyRect(const KeyboardKey& key, const KeyScale& scale) const;
  // The key under the point (client pixels), setting or clearing its pressed
  // flag; every other key loses its pressed flag.
  KeyboardKey* HitTest(bool setPressed, POINT point);

  void OnKeyDown(POINT point);
  void OnKeyUp(POINT point);
  void InvalidateKeys();
  void DrawKeys(HDC dc, const RECT& client);

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  bool OnInitDialog(HWND focus, LPARAM param) override;

 private:
  void OnDestroyWindow();
  void OnPaintWindow();
  void OnNcMouseMove();
  void OnClientMouseMove();
  void OnExitSizeMove();
  void AllowActivation(bool allow);
  void SendLatchedModifiers(bool release);

  KeyboardInput* input_;
  mutable controls::LanguagesComboSimple combo_;
  KeyboardKey* pressedKey_ = nullptr;
  int shiftState_ = kShiftNormal;
  HWND lastForeground_ = nullptr;
  bool activationAllowed_ = false;
  bool observing_ = false;
};

}  // namespace windows
