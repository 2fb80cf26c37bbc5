// The base of the program's modeless top-level windows: each is created on
// its first show, owned by a hidden window of its own (so that it has no
// taskbar ties to the application window and can be torn down with it), and
// shown and brought to the foreground on every show.
#pragma once

#include <windows.h>

#include <type_traits>

#include "platform/gui/dialog.h"
#include "platform/gui/window.h"

namespace windows {

// The hidden owner: a window of the system class "Static" that is never
// shown, carrying the program's icon for the task switcher. Null on failure.
HWND CreateHiddenOwnerWindow();

// Base is wingui::Dialog (the window comes from its dialog template) or
// wingui::Window (the window is made from create_args(), whose parent is
// replaced by the hidden owner).
template <class Base>
class WindowBase : public Base {
  static_assert(std::is_base_of_v<wingui::Dialog, Base> || std::is_base_of_v<wingui::Window, Base>);

 public:
  using Base::Base;
  ~WindowBase() override { Close(); }

  virtual void OnCreated() {}
  // True when the window has shown itself, so Show leaves showing alone.
  virtual bool ShowCustom() { return false; }
  virtual void OnShown() {}

  // Creates the window when it does not exist yet, then shows it. False when
  // the window could not be created.
  bool Show(HWND applicationWindow) {
    applicationWindow_ = applicationWindow;
    if (!this->IsWindow()) {
      if (!owner_ || !::IsWindow(owner_)) owner_ = CreateHiddenOwnerWindow();
      if (!owner_ || !CreateOwned()) {
        Close();
        return false;
      }
      OnCreated();
    }
    if (!ShowCustom()) {
      ::ShowWindow(this->hwnd(), ::IsIconic(this->hwnd()) ? SW_RESTORE : SW_SHOW);
      ::SetForegroundWindow(this->hwnd());
    }
    OnShown();
    return true;
  }

  // Destroying the owner destroys the window with it.
  void Close() {
    if (owner_) ::DestroyWindow(owner_);
    owner_ = nullptr;
  }

  HWND owner_window() const { return owner_; }
  HWND application_window() const { return applicationWindow_; }

 protected:
  wingui::CreateArgs& create_args() { return createArgs_; }

 private:
  bool CreateOwned() {
    if constexpr (std::is_base_of_v<wingui::Dialog, Base>) {
      return Base::Create(owner_) != nullptr;
    } else {
      wingui::CreateArgs args = createArgs_;
      args.parent = owner_;
      return Base::Create(args) != nullptr;
    }
  }

  HWND owner_ = nullptr;
  HWND applicationWindow_ = nullptr;
  wingui::CreateArgs createArgs_;
};

}  // namespace windows
