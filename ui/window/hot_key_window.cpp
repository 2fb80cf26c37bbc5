/*
 * Edits one hot key in a modal dialog. value_ fills the field at the start and is overwritten only
 * on OK, so after Cancel GetValue still returns the original.
 */
#include "ui/window/hot_key_window.h"

#include "resources/resource.h"
#include "ui/skin/skin.h"

namespace windows {

HotKeyWindow::HotKeyWindow(HotKey value, std::wstring actionName)
    : Dialog(IDD_HOT_KEY), value_(value), actionName_(std::move(actionName)) {}

INT_PTR HotKeyWindow::Run(HWND owner) {
  // The dialog template can only create the field if its window class exists already.
  if (!controls::RegisterHotKeyFieldClass()) return -1;
  return DoModal(owner);
}

bool HotKeyWindow::OnInitDialog(HWND focus, LPARAM param) {
  skin::ApplySkin(hwnd());
  ::SetWindowTextW(hwnd(), actionName_.c_str());
  if (field_.Attach(GetItem(IDC_HOT_KEY_FIELD))) field_.SetValue(value_);
  return true;
}

void HotKeyWindow::OnCommand(UINT code, UINT id, HWND control) {
  switch (id) {
    case IDOK:
      // The value outlives the field's window.
      value_ = field_.GetValue();
      EndDialog(kResultOk);
      break;
    case IDCANCEL:
      EndDialog(kResultCancel);
      break;
    default:
      SetHandled(false);
      break;
  }
}

void HotKeyWindow::OnDestroy() {
  skin::RemoveSkin(hwnd());
  // Once detached, GetValue answers from value_ instead of the vanishing window.
  field_.Detach();
  SetHandled(false);
}

}  // namespace windows
