/*
 * Connects Win32 dialogs to Dialog objects. The creating methods place the object in a
 * CreationHook and call the system, whose first message makes StaticDialogProc take the object and
 * bind it to the handle. Later messages find it through FromHandle, go through ProcessMessage and
 * have their answers translated to the dialog procedure convention. WM_NCDESTROY ends the binding,
 * after which the object can be used for a new dialog.
 */
#include "platform/gui/dialog.h"

#include "platform/gui/creation_hook.h"
#include "platform/gui/module.h"

namespace wingui {
namespace {

// Messages whose answer is the dialog procedure's return value itself rather
// than DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG:
    // The colour messages answer with a brush handle, which the dialog manager reads from the
    // return value.
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      return false;
  }
}

}  // namespace

Dialog::~Dialog() = default;

HINSTANCE Dialog::module() const { return resources_ ? resources_ : GetModuleInstance(); }

INT_PTR Dialog::DoModal(HWND parent, LPARAM param) {
  // One object serves one window at a time; -1 is also what DialogBoxParamW returns on failure.
  if (hwnd()) return -1;
  modal_ = true;
  // The hook must be in place before the call, because the first messages arrive while the system
  // function is still running.
  CreationHook hook(this);
  INT_PTR result =
      ::DialogBoxParamW(module(), MAKEINTRESOURCEW(templateId_), parent, StaticDialogProc, param);
  modal_ = false;
  return result;
}

INT_PTR Dialog::DoModalIndirect(HWND parent, const DLGTEMPLATE* dialogTemplate, LPARAM param) {
  if (hwnd()) return -1;
  modal_ = true;
  CreationHook hook(this);
  INT_PTR result =
      ::DialogBoxIndirectParamW(module(), dialogTemplate, parent, StaticDialogProc, param);
  modal_ = false;
  return result;
}

HWND Dialog::Create(HWND parent, LPARAM param) {
  if (hwnd()) return nullptr;
  // Set before creation, since a WM_INITDIALOG handler may already call EndDialog, which chooses
  // its route by this flag.
  modal_ = false;
  CreationHook hook(this);
  return ::CreateDialogParamW(module(), MAKEINTRESOURCEW(templateId_), parent, StaticDialogProc,
                              param);
}

HWND Dialog::CreateIndirect(HWND parent, const DLGTEMPLATE* dialogTemplate, LPARAM param) {
  if (hwnd()) return nullptr;
  modal_ = false;
  CreationHook hook(this);
  return ::CreateDialogIndirectParamW(module(), dialogTemplate, parent, StaticDialogProc, param);
}

bool Dialog::EndDialog(INT_PTR result) {
  if (!hwnd()) return false;
  // For a modal dialog, the system call makes the modal loop finish, and result becomes DoModal's
  // return value. A modeless dialog is destroyed at once and result is dropped.
  if (modal_) return ::EndDialog(hwnd(), result) != FALSE;
  return ::DestroyWindow(hwnd()) != FALSE;
}

bool Dialog::Destroy() { return hwnd() && ::DestroyWindow(hwnd()); }

bool Dialog::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (msg == WM_INITDIALOG) {
    // wparam is the control due to receive the default focus; returning false keeps a focus that
    // the handler set itself.
    result = OnInitDialog(reinterpret_cast<HWND>(wparam), lparam) ? TRUE : FALSE;
    return true;
  }
  return Wnd::ProcessMessage(msg, wparam, lparam, result);
}

INT_PTR CALLBACK Dialog::StaticDialogProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto* self = static_cast<Dialog*>(FromHandle(hwnd));
  if (!self) {
    self = static_cast<Dialog*>(CreationHook::Take());
    // If binding fails, the message is reported as unhandled instead of reaching an object without
    // a handle.
    if (self && !self->Bind(hwnd)) self = nullptr;
  }
  if (!self) return FALSE;
  LRESULT result = 0;
  bool handled = self->ProcessMessage(msg, wparam, lparam, result);
  if (msg == WM_NCDESTROY) {
    // Unbinding waits until the message is processed, so handlers still see hwnd(). Only locals
    // are used after OnFinalMessage.
    self->Unbind();
    self->OnFinalMessage(hwnd);
  }
  if (!handled) return FALSE;
  if (AnswersDirectly(msg)) return static_cast<INT_PTR>(result);
  ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
  // TRUE tells the dialog manager to take the answer from DWLP_MSGRESULT, whereas FALSE asks it
  // for default processing.
  return TRUE;
}

}  // namespace wingui
