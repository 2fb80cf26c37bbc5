#include "app/windows/options/change_tracking.h"

#include <commctrl.h>

#include "app/windows/options/options_window.h"
#include "ui/controls/hot_key_ctrl.h"

namespace windows {

bool IsTrackedCommand(UINT code, const std::wstring& className, int controlId) {
  if (className.empty()) return false;
  switch (code) {
    case EN_CHANGE:
      return className == L"Edit" || className == controls::kHotKeyFieldClass;
    case BN_CLICKED:
      return className == L"Button" && controlId != kOptionsCheckNow;
    case CBN_SELCHANGE:
      return className == L"ComboBox" || className == L"ComboBoxEx32";
    default:
      return false;
  }
}

bool IsTrackedNotify(UINT code, const std::wstring& className, UINT oldState, UINT newState) {
  if (code != LVN_ITEMCHANGED || className != WC_LISTVIEWW) return false;
  // Only a check box that flips is a change: some list views report their
  // check state image with every plain selection as well.
  return ((oldState ^ newState) & LVIS_STATEIMAGEMASK) != 0;
}

}  // namespace windows
