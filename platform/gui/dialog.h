// A dialog from a resource template (or an in-memory one), modal, modeless or
// a child dialog, handled by one object of a class derived from Dialog.
#pragma once

#include "platform/gui/wnd.h"

namespace wingui {

class Dialog : public Wnd {
 public:
  explicit Dialog(int templateId) : templateId_(templateId) {}
  ~Dialog() override;

  // Resources come from the program module unless set.
  void SetResourceModule(HINSTANCE module) { resources_ = module; }
  int template_id() const { return templateId_; }

  // Runs the dialog modally; the result given to EndDialog, or -1.
  INT_PTR DoModal(HWND parent, LPARAM param = 0);
  // Creates the dialog without a loop of its own (modeless, or a child when
  // the template has WS_CHILD). Null on failure.
  HWND Create(HWND parent, LPARAM param = 0);
  HWND CreateIndirect(HWND parent, const DLGTEMPLATE* dialogTemplate, LPARAM param = 0);
  INT_PTR DoModalIndirect(HWND parent, const DLGTEMPLATE* dialogTemplate, LPARAM param = 0);

  // Ends a modal dialog with the result, or destroys a modeless one.
  bool EndDialog(INT_PTR result);
  bool Destroy();
  bool is_modal() const { return modal_; }

  HWND GetItem(int id) const { return ::GetDlgItem(hwnd(), id); }

 protected:
  // WM_INITDIALOG: true lets the dialog manager focus the first control.
  virtual bool OnInitDialog(HWND focus, LPARAM param) { return true; }

  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  // The dialog manager does the default processing itself.
  LRESULT DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam) override { return 0; }

 private:
  static INT_PTR CALLBACK StaticDialogProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  HINSTANCE module() const;

  int templateId_;
  HINSTANCE resources_ = nullptr;
  bool modal_ = false;
};

}  // namespace wingui
