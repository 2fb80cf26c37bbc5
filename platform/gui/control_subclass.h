// A program object attached to an existing control through a common-controls
// subclass. Messages it does not handle go on to the next subclass or the
// control itself; it detaches itself when the control is destroyed.
#pragma once

#include "platform/gui/wnd.h"

namespace wingui {

class ControlSubclass : public Wnd {
 public:
  ControlSubclass() = default;
  ~ControlSubclass() override;

  // False when the control does not exist, already has another object, or
  // the subclass cannot be installed.
  bool Attach(HWND control);
  void Detach();
  bool attached() const { return hwnd() != nullptr; }

 protected:
  LRESULT DefaultProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                       UINT_PTR id, DWORD_PTR data);
  // The skin owns subclass id 100; program objects use their own ids.
  UINT_PTR SubclassId() const;
};

}  // namespace wingui
