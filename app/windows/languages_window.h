// The small modal dialog in which the user edits the favourite language
// pairs of the settings. Every button changes the stored list at once; OK
// and Cancel only close the dialog.
#pragma once

#include <windows.h>

#include "foundation/settings/options.h"
#include "platform/gui/dialog.h"
#include "ui/controls/languages_combo.h"
#include "ui/controls/list_box.h"

namespace windows {

class LanguagesWindow : public wingui::Dialog {
 public:
  LanguagesWindow();

  // Runs the dialog centred over the parent.
  INT_PTR Show(HWND parent) { return DoModal(parent); }

  // "English to Russian".
  static std::wstring PairText(const LanguagePair& pair);

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnCommand(UINT code, UINT id, HWND control) override;

 private:
  void FillPairs();
  void SwapLanguages();
  void AddPair();
  void RemovePair();
  void RemoveAllPairs();
  // By -1 (up) or +1 (down).
  void MovePair(int step);

  controls::LanguagesComboSimple source_;
  controls::LanguagesComboSimple target_;
  controls::ListBox pairs_;
};

}  // namespace windows
