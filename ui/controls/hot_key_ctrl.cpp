#include "ui/controls/hot_key_ctrl.h"

#include "platform/gui/module.h"

namespace controls {
namespace {

bool IsModifierKey(UINT key) {
  switch (key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

bool IsKey(UINT key, UINT generic, UINT left, UINT right) {
  return key == generic || key == left || key == right;
}

bool AnyModifierDown(KeyDownTest isDown) {
  return isDown(VK_CONTROL) || isDown(VK_SHIFT) || isDown(VK_MENU) || isDown(VK_LWIN) ||
         isDown(VK_RWIN);
}

}  // namespace

bool RegisterHotKeyFieldClass() {
  // A plain copy of the edit class with the edit's own procedure: the field
  // object then comes in as a subclass, like on any other control.
  static const bool registered = [] {
    WNDCLASSEXW wc = {sizeof(wc)};
    if (!::GetClassInfoExW(nullptr, L"Edit", &wc)) return false;
    wc.cbSize = sizeof(wc);
    wc.hInstance = wingui::GetModuleInstance();
    wc.lpszClassName = kHotKeyFieldClass;
    wc.style &= ~CS_GLOBALCLASS;
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

bool IsKeyDownNow(int virtualKey) { return (::GetKeyState(virtualKey) & 0x8000) != 0; }

uint16_t ComposeHotKey(UINT key, KeyDownTest isDown) {
  uint16_t modifiers = 0;
  if (IsKey(key, VK_CONTROL, VK_LCONTROL, VK_RCONTROL) || isDown(VK_CONTROL))
    modifiers |= HotKey::kCtrl;
  if (IsKey(key, VK_SHIFT, VK_LSHIFT, VK_RSHIFT) || isDown(VK_SHIFT)) modifiers |= HotKey::kShift;
  if (IsKey(key, VK_MENU, VK_LMENU, VK_RMENU) || isDown(VK_MENU)) modifiers |= HotKey::kAlt;
  if (key == VK_LWIN || key == VK_RWIN || isDown(VK_LWIN) || isDown(VK_RWIN))
    modifiers |= HotKey::kWin;
  const uint16_t keyByte = IsModifierKey(key) ? 0 : static_cast<uint16_t>(key & 0xFF);
  return static_cast<uint16_t>((modifiers << 8) | keyByte);
}

void HotKeyCtrl::SetValue(HotKey value) {
  value_ = value;
  UpdateText();
}

void HotKeyCtrl::UpdateText() {
  if (!IsWindow()) return;
  ::SetWindowTextW(hwnd(), value_.ToString().c_str());
  const int length = ::GetWindowTextLengthW(hwnd());
  SendMsg(EM_SETSEL, length, -1);
}

bool HotKeyCtrl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKeyDown(static_cast<UINT>(wparam), lparam);
      result = 0;
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      OnKeyUp(static_cast<UINT>(wparam));
      result = 0;
      return true;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      // The keys are the value; no character may reach the text, and Alt with
      // a letter must not act as a dialog mnemonic or the window menu.
      result = 0;
      return true;
    case WM_GETDLGCODE: {
      // Enter and Escape clear the field instead of closing its dialog; Tab
      // still moves on.
      // The caret stays at the end of the words instead of all of them
      // being selected when the field takes the focus.
      result = DefaultProc(msg, wparam, lparam) & ~DLGC_HASSETSEL;
      const MSG* message = reinterpret_cast<const MSG*>(lparam);
      if (message && message->message != WM_CHAR && message->wParam != VK_TAB)
        result |= DLGC_WANTALLKEYS | DLGC_WANTMESSAGE;
      return true;
    }
    case WM_TIMER:
      if (wparam != kDoublePressTimer) return false;
      OnTimer(wparam);
      result = 0;
      return true;
    default:
      return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
  }
}

void HotKeyCtrl::OnKeyDown(UINT key, LPARAM flags) {
  keyUpProbed_ = false;
  if (flags & (1 << 30)) return;  // held down: the value stays as it is
  const bool clearKey = key == VK_DELETE || key == VK_BACK || key == VK_RETURN || key == VK_ESCAPE;
  if (clearKey && !AnyModifierDown(IsKeyDownNow)) {
    value_ = HotKey();
  } else {
    const uint16_t combination = ComposeHotKey(key, IsKeyDownNow);
    if (doublePressArmed_ && combination == value_.GetValue()) {
      value_.SetDouble(true);
      doublePressArmed_ = false;
      KillTimer(kDoublePressTimer);
    } else {
      value_.SetValue(combination);
    }
  }
  UpdateText();
  SetTimer(kDoublePressTimer, ::GetDoubleClickTime());
  doublePressArmed_ = true;
}

void HotKeyCtrl::OnKeyUp(UINT key) {
  if (keyUpProbed_) return;
  keyUpProbed_ = true;
  const HotKey combination(ComposeHotKey(key, IsKeyDownNow));
  // A trial registration tells whether another program holds the
  // combination or the system refuses it.
  if (::RegisterHotKey(nullptr, 1, combination.GetModifiers(), combination.GetKey())) {
    ::UnregisterHotKey(nullptr, 1);
    return;
  }
  value_ = HotKey();
  UpdateText();
}

void HotKeyCtrl::OnTimer(UINT_PTR id) {
  doublePressArmed_ = false;
  KillTimer(id);
}

}  // namespace controls
