// The hidden hub of the program: a top-level window that is never shown. It
// owns the modeless windows and the worker, and everything else talks to it
// through window messages.
#pragma once

#include "platform/gui/window.h"

namespace windows {

constexpr wchar_t kApplicationWindowClass[] = L"Verbalynx_ApplicationWindow";

// Tray-menu commands, also sent by the main window's menu and a second instance.
constexpr UINT kCommandExit = 32776;
constexpr UINT kCommandShowMainWindow = 32777;

class ApplicationWindow : public wingui::Window {
 public:
  ApplicationWindow();
  ~ApplicationWindow() override;

  static bool RegisterWindowClass();
  // Creates the window: top-level, no parent, no caption, style 0, never shown.
  bool Create();

  bool services_loaded() const { return servicesLoaded_; }
  bool main_window_requested() const { return showMainWindowPending_; }

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  LRESULT OnCreate(CREATESTRUCTW& create) override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  LRESULT OnQueryEndSession(LPARAM reason) override;
  void OnDestroy() override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void OnWorkerStatus(WPARAM code, LPARAM lparam);
  void OnStartup();
  void Exit();
  void SaveState();
  void CloseAllWindows();
  void ShowMainWindow();

  bool servicesLoaded_ = false;
  // A show request that came before the services were loaded.
  bool showMainWindowPending_ = false;
};

}  // namespace windows
