// The hidden hub of the program: a top-level window that is never shown. It
// owns the modeless windows and the worker, and everything else talks to it
// through window messages.
#pragma once

#include "app/update/application_jobs.h"
#include "app/worker/task_window_handler.h"
#include "app/worker/worker_thread.h"
#include "platform/gui/window.h"
#include "services/history/history_autosaver.h"

namespace windows {

constexpr wchar_t kApplicationWindowClass[] = L"Verbalynx_ApplicationWindow";
constexpr wchar_t kProgramCaption[] = L"Verbalynx";

// Tray-menu commands, also sent by the main window's menu and a second instance.
constexpr UINT kCommandExit = 32776;
constexpr UINT kCommandShowMainWindow = 32777;

// Timer armed after the worker's first task: the automatic update check.
constexpr UINT_PTR kUpdateCheckTimer = 1010;
constexpr UINT kUpdateCheckDelayMs = 5000;

class ApplicationWindow : public wingui::Window, private JobReports {
 public:
  ApplicationWindow();
  ~ApplicationWindow() override;

  static bool RegisterWindowClass();
  // Creates the window: top-level, no parent, no caption, style 0, never shown.
  bool Create();

  bool services_loaded() const { return servicesLoaded_; }
  bool main_window_requested() const { return showMainWindowPending_; }
  bool update_check_running() const { return jobs_.IsUpdateCheckRunning(); }

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  LRESULT OnCreate(CREATESTRUCTW& create) override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  void OnTimer(UINT_PTR id) override;
  LRESULT OnQueryEndSession(LPARAM reason) override;
  void OnDestroy() override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  void ApplyColorTheme();
  void OnWorkerStatus(WPARAM code, LPARAM lparam);
  void OnStartup();
  void OnInitializationFailed();
  void Exit();
  void SaveState();
  void CloseAllWindows();
  LRESULT RelayTaskNotification(UINT msg, WPARAM wparam);
  bool ProcessJobMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);
  void AddOfflineDictionary();
  void CheckForUpdates(bool silent) { jobs_.CheckForUpdates(silent); }

  // JobReports: the options window, the tray icon and the dictionary window
  // are not built yet, so nobody hears these.
  void BroadcastToOptionsPages(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void ShowUpdateBalloon(const std::wstring& text) override;
  void OnDictionaryAdded() override;

  // Hooks for the windows and the tray icon that are not built yet; each
  // does nothing until its window exists.
  void ShowMainWindow(bool withFirstRunHelp);
  bool IsMainWindowVisible() const;
  void UpdateTrayIcon();
  void RemoveTrayIcon();
  void ShowBusyIndicator();
  void HideBusyIndicator();
  void EnableServiceBars(bool enabled);
  TaskWindowHandler* MainWindowTaskHandler();
  TaskWindowHandler* PopupTaskHandler();
  TaskWindowHandler* DictionaryTaskHandler();

  WorkerThread worker_;
  ApplicationJobs jobs_{*this, nullptr};
  UINT taskbarCreatedMessage_ = 0;
  common::HistoryAutosaver autosaver_;
  bool servicesLoaded_ = false;
  // Set when the services failed to load: nothing is saved from then on.
  bool startupFailed_ = false;
  // A show request that came before the services were loaded.
  bool showMainWindowPending_ = false;
};

}  // namespace windows
