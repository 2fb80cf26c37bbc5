// The small modal dialog in which one stored hot key is changed: a caption
// naming the action, the hot-key field, OK and Cancel.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/settings/hot_key.h"
#include "platform/gui/dialog.h"
#include "ui/controls/hot_key_ctrl.h"

namespace windows {

class HotKeyWindow : public wingui::Dialog {
 public:
  static constexpr INT_PTR kResultOk = 1;
  static constexpr INT_PTR kResultCancel = 8;

  HotKeyWindow(HotKey value, std::wstring actionName);

  // Runs the dialog; kResultOk or kResultCancel (-1 when it cannot be made).
  INT_PTR Run(HWND owner);
  HotKey GetValue() const { return field_.attached() ? field_.GetValue() : value_; }

  controls::HotKeyCtrl& field() { return field_; }

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  void OnDestroy() override;

 private:
  controls::HotKeyCtrl field_;
  HotKey value_;
  std::wstring actionName_;
};

}  // namespace windows
