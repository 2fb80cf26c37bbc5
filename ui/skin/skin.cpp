/*
 * Walks a window's direct children and installs or removes the skin that fits each one's window
 * class. Both entry points treat the frame first, then the children, and repaint once the
 * subclasses have been changed. A child dialog goes back through the same entry point, so nested
 * dialogs are followed to any depth. Failures of single installs are not passed on: the result
 * only says whether the window existed.
 */
#include "ui/skin/skin.h"

#include <commctrl.h>

#include <string>

#include "ui/skin/button_skin.h"
#include "ui/skin/combo_skin.h"
#include "ui/skin/edit_skin.h"
#include "ui/skin/frame_skin.h"
#include "ui/skin/skin_common.h"
#include "ui/skin/static_skin.h"
#include "ui/theme/color_theme.h"

namespace skin {
namespace {

bool IsRadioButton(HWND button) {
  // The type is a number in the low bits, not a set of flags: BS_GROUPBOX (7) contains the bit of
  // BS_RADIOBUTTON (4), so only a test for equality tells them apart.
  const LONG_PTR type = ::GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsEtched(HWND control) { return (::GetWindowLongPtrW(control, GWL_STYLE) & 0x10) != 0; }

HWND ComboOfComboEx(HWND comboEx) {
  return reinterpret_cast<HWND>(::SendMessageW(comboEx, CBEM_GETCOMBOCONTROL, 0, 0));
}

void ApplyToChild(HWND child) {
  const std::wstring name = ClassNameOf(child);
  if (ClassNameIs(name, L"Button")) {
    if (!IsRadioButton(child)) InstallButtonSkin(child);
  } else if (ClassNameIs(name, L"Static")) {
    if (IsEtched(child)) InstallEtchedSkin(child);
  } else if (int kind = EditKindOfClass(child); kind >= 0) {
    InstallEditSkin(child, kind);
  } else if (ClassNameIs(name, L"ComboBox")) {
    InstallComboSkin(child);
  } else if (ClassNameIs(name, L"ComboBoxEx32")) {
    // The ComboBoxEx32 window only wraps a real combo box, and that inner one gets the skin; when
    // the message returns none, nothing is installed.
    if (HWND combo = ComboOfComboEx(child)) InstallComboSkin(combo);
  } else if (ClassNameIs(name, L"SysLink")) {
    // The built-in theme leaves links in the platform's link colours; a link
    // skinned under another theme gets them back.
    if (theme::GetColorTheme()->IsDefault()) {
      RemoveLinkSkin(child);
    } else {
      InstallLinkSkin(child);
    }
  } else if (ClassNameIs(name, L"#32770")) {
    ApplySkin(child);
  }
}

void RemoveFromChild(HWND child) {
  const std::wstring name = ClassNameOf(child);
  if (ClassNameIs(name, L"Button")) {
    RemoveButtonSkin(child);
  } else if (EditKindOfClass(child) >= 0) {
    RemoveEditSkin(child);
  } else if (ClassNameIs(name, L"ComboBox")) {
    RemoveComboSkin(child);
  } else if (ClassNameIs(name, L"ComboBoxEx32")) {
    if (HWND combo = ::GetWindow(child, GW_CHILD)) RemoveComboSkin(combo);
  } else if (ClassNameIs(name, L"Static")) {
    // The etched style needs no test here, because the removal does nothing when the subclass is
    // absent.
    RemoveEtchedSkin(child);
  } else if (ClassNameIs(name, L"SysLink")) {
    RemoveLinkSkin(child);
  } else if (ClassNameIs(name, L"#32770")) {
    RemoveSkin(child);
  }
}

}  // namespace

bool ApplySkin(HWND window) {
  if (!window || !::IsWindow(window)) return false;
  InstallFrameSkin(window);
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ApplyToChild(child);
  RedrawAll(window);
  return true;
}

bool RemoveSkin(HWND window) {
  if (!window || !::IsWindow(window)) return false;
  RemoveFrameSkin(window);
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    RemoveFromChild(child);
  RedrawAll(window);
  return true;
}

}  // namespace skin
