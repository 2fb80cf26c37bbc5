// The language selectors. The simple one keeps the language id as each
// item's data; the owner-drawn one of the main window also keeps whether the
// chosen service supports the language and greys out those it does not.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/languages/language_table.h"
#include "platform/gui/control_subclass.h"
#include "ui/controls/combo_box.h"

namespace controls {

class LanguagesComboSimple : public ComboBox {
 public:
  using ComboBox::ComboBox;
  virtual ~LanguagesComboSimple() = default;

  // Under the language's English name.
  int AddLanguage(LanguageId id, bool supported);

  virtual int AddItem(const std::wstring& text, LanguageId id, bool supported);
  // Selects the first item of the language, else the first item; the id of
  // what is selected, 0 when the list is empty.
  virtual LanguageId SelectId(LanguageId id);
  // 0 when the combo box has no such item.
  virtual LanguageId GetId(int index);
};

// The item data: the language in the low 16 bits, whether it is supported in
// bits 16 to 23.
inline LPARAM PackLanguageItem(LanguageId id, bool supported) {
  return static_cast<LPARAM>(((static_cast<DWORD>(supported ? 1 : 0) << 16) & 0xFFFFFF) |
                             (static_cast<DWORD>(id) & 0xFFFF));
}
inline LanguageId LanguageOfItem(LPARAM data) { return static_cast<LanguageId>(data & 0xFFFF); }
inline bool IsItemSupported(LPARAM data) { return ((data >> 16) & 0xFF) == 1; }

class LanguagesComboControl : public wingui::ControlSubclass, public LanguagesComboSimple {
 public:
  // Subclasses the combo box and works on it.
  bool Attach(HWND combo);
  using wingui::ControlSubclass::hwnd;

  int AddItem(const std::wstring& text, LanguageId id, bool supported) override;
  LanguageId SelectId(LanguageId id) override;
  LanguageId GetId(int index) override;

  // Whether the selected language is one the service does not support, as
  // the combo box's user data tells hosts.
  bool IsSelectionUnsupported() const;

  // Paints one item; the combo box and its parent both route here.
  void DrawItem(const DRAWITEMSTRUCT& item);

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 protected:
  void OnDrawItem(UINT id, DRAWITEMSTRUCT& item) override { DrawItem(item); }
  void OnReflectedDrawItem(DRAWITEMSTRUCT& item) override { DrawItem(item); }

 private:
  void UpdateUnsupportedFlag(int index);
};

}  // namespace controls
