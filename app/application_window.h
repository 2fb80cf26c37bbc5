// The hidden hub of the program: a top-level window that is never shown. It
// owns the modeless windows and the worker, and everything else talks to it
// through window messages.
#pragma once

#include <string>

#include "app/foreground/foreground_tracker.h"
#include "app/hotkeys/hot_keys.h"
#include "app/mouse_mode/mouse_selection.h"
#include "app/tray/tray_icon.h"
#include "app/update/application_jobs.h"
#include "app/windows/about/about_window.h"
#include "app/windows/dictionary/dictionary_window.h"
#include "app/windows/history/history_window.h"
#include "app/windows/keyboard/keyboard_window.h"
#include "app/windows/layout_indicator/layout_indicator_window.h"
#include "app/windows/main/main_window.h"
#include "app/windows/options/options_window.h"
#include "app/windows/popup/window_popup.h"
#include "app/windows/popup/window_popup_icons.h"
#include "app/windows/screen_capture/screen_capture_window.h"
#include "app/worker/task_window_handler.h"
#include "app/worker/worker_thread.h"
#include "platform/gui/window.h"
#include "services/history/history_autosaver.h"
#include "services/script/translation_record.h"
#include "ui/progress/progress_window.h"

namespace windows {

constexpr wchar_t kApplicationWindowClass[] = L"Verbalynx_ApplicationWindow";
constexpr wchar_t kProgramCaption[] = L"Verbalynx";

// Tray-menu commands, also sent by the main window's menu and a second instance.
constexpr UINT kCommandAbout = 32775;
constexpr UINT kCommandExit = 32776;
constexpr UINT kCommandShowMainWindow = 32777;
constexpr UINT kCommandOptions = 32784;
constexpr UINT kCommandMouseModeIcons = 32792;
constexpr UINT kCommandMouseModeTranslation = 32793;
constexpr UINT kCommandMouseModeRead = 32794;
constexpr UINT kCommandHistory = 32803;
constexpr UINT kCommandKeyboard = 32804;
constexpr UINT kCommandDictionary = 32822;
constexpr UINT kCommandToggleMouseMode = 32862;
constexpr UINT kCommandTextRecognition = 32922;
constexpr UINT kCommandToggleHotKeys = 32928;

// Timers of this window.
constexpr UINT_PTR kTrayClickGuardTimer = 1000;
constexpr UINT kTrayClickGuardMs = 250;
// Armed after the worker's first task: the automatic update check.
constexpr UINT_PTR kUpdateCheckTimer = 1010;
constexpr UINT kUpdateCheckDelayMs = 5000;

// The options page that a click on the tray balloon opens.
constexpr WPARAM kUpdatesPage = 8;

// Who asks to switch mouse mode.
enum MouseModeSource : int {
  kMouseModeFromTrayClick = 0,
  kMouseModeFromMenu = 1,
  kMouseModeFromHotKey = 2,
};

// The modeless windows that the application window holds.
enum class OwnedWindow {
  kMain,
  kDictionary,
  kHistory,
  kKeyboard,
  kOptions,
  kAbout,
  kScreenCapture,
};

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
  const TrayIcon& tray_icon() const { return tray_; }
  const GlobalHotKeys& hot_keys() const { return hotKeys_; }
  const ForegroundTracker& foreground_tracker() const { return tracker_; }
  bool tray_click_guard() const { return trayClickGuard_; }
  const WindowPopupIcons& icon_bar() const { return icons_; }
  WindowPopup& popup() { return popup_; }
  DictionaryWindow& dictionary_window() { return dictionary_; }
  const OptionsWindow& options_window() const { return options_; }
  const HistoryWindow& history_window() const { return history_; }
  const LayoutIndicatorWindow& layout_indicator() const { return indicator_; }
  const ProgressWindow<kProgressPopup>& busy_indicator() const { return busy_; }

  // The state that the exception list's mode and the window in front give
  // the hot keys, mouse mode and the tray icon.
  void UpdateEnabledState(bool mouseModeOn);
  void SetMouseMode(bool on, bool enabled);
  void ToggleMouseMode(int source);
  void RegisterHotKeys(bool enabled);
  void UpdateTrayIcon(bool modify, TrayIconState state);
  // One press or release of the primary button in mouse mode.
  void TrackMouseSelection(UINT buttonMessage, const MouseEvent& event);

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  LRESULT OnCreate(CREATESTRUCTW& create) override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  void OnTimer(UINT_PTR id) override;
  LRESULT OnQueryEndSession(LPARAM reason) override;
  void OnDestroy() override;
  void OnFinalMessage(HWND hwnd) override;

  // Hooks for the windows that are not built yet; each does nothing (or
  // reports no window) until its window exists.
  virtual void ShowMainWindow(bool withFirstRunHelp);
  virtual bool IsMainWindowVisible() const;
  virtual void ShowOwnedWindow(OwnedWindow which);
  // The window, not only its object, exists.
  virtual bool IsOwnedWindowOpen(OwnedWindow which) const;
  virtual void CloseOwnedWindow(OwnedWindow which);
  virtual void SelectOptionsPage(WPARAM page);
  virtual void ToggleSpeechInput() { main_.ToggleSpeechInput(); }
  // What the windows redo for a change of the settings.
  virtual void RefreshWindowsForOptions(WPARAM code) { main_.RefreshForOptions(code); }
  virtual void EnableServiceBars(bool enabled) { main_.EnableButtonBars(enabled); }
  virtual void ShowIconsAtCursor();
  virtual void RenderHistoryItem(WPARAM entry) {
    main_.ShowHistoryItem(reinterpret_cast<HistoryEntry*>(entry));
  }
  virtual HWND ScreenCaptureHandle() const { return capture_.hwnd(); }
  // The text of a rich-edit request: its selection, else its whole text,
  // trimmed, and the edit's language. False when there is no such edit.
  virtual bool GetEditRequestText(WPARAM edit, std::wstring& text, LanguageId& language);
  virtual std::wstring LastOcrError() const;
  virtual TaskWindowHandler* MainWindowTaskHandler() { return &main_; }
  virtual TaskWindowHandler* PopupTaskHandler() { return &popup_; }
  virtual TaskWindowHandler* DictionaryTaskHandler() { return &dictionary_; }
  // The window of a task message's handler; the popup's is built in.
  virtual HWND TaskWindow(UINT msg) const;

  WorkerThread& worker() { return worker_; }

  void BroadcastToOptionsPages(UINT msg, WPARAM wparam, LPARAM lparam) override;
  void OnDictionaryAdded() override { dictionary_.UpdateServicesPane(); }
  void ShowUpdateBalloon(const std::wstring& text) override;

 private:
  void ApplyColorTheme();
  void ShowBusyIndicator();
  void HideBusyIndicator();
  bool PopupHasFocus() const;
  // A press outside the popup closes it unless it is pinned or in use.
  void ClosePopupForPressElsewhere();
  void OnWorkerStatus(WPARAM code, LPARAM lparam);
  void OnStartup();
  void OnInitializationFailed();
  void Exit();
  void SaveState();
  void CloseAllWindows();
  void ShowMainWindowWhenLoaded();
  void StartOrStopForegroundTracking();
  void OnOptionsChanged(WPARAM code);
  void OnTrayNotify(LPARAM lparam);
  void OnHotKey(LPARAM lparam);
  void OnRawInput(HRAWINPUT input);
  void OnMouseSelection();
  void OnEditTranslate(WPARAM edit);
  void OnEditListen(WPARAM edit);
  void OnEditLookup();
  void OnAddDictionary();
  bool ProcessJobMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);
  void CheckForUpdates(bool silent) { jobs_.CheckForUpdates(silent); }
  void ShowOcrError();
  bool RunTask(tasks::Task* task);
  // The exception list's test for a window that a key or a click came from.
  bool IsWindowExcluded(HWND window) const;
  // The hot keys work in the disabled mode always, in the enabled mode while
  // a listed window is in front.
  bool IsEnabledNow() const;
  LRESULT RelayTaskNotification(UINT msg, WPARAM wparam);

  MainWindow main_;
  DictionaryWindow dictionary_;
  HistoryWindow history_;
  KeyboardWindow keyboard_;
  OptionsWindow options_;
  AboutWindow about_;
  WindowPopup popup_;
  WindowPopupIcons icons_;
  ProgressWindow<kProgressPopup> busy_;
  LayoutIndicatorWindow indicator_;
  ScreenCaptureWindow capture_;
  WorkerThread worker_;
  ApplicationJobs jobs_{*this, nullptr};
  TrayIcon tray_;
  GlobalHotKeys hotKeys_;
  ForegroundTracker tracker_;
  common::HistoryAutosaver autosaver_;
  MouseSelection selection_;
  DoublePressState doublePress_;
  UINT taskbarCreatedMessage_ = 0;
  UINT foregroundChangedMessage_ = 0;
  // Clear for a moment after a double click on the tray icon, so that its
  // clicks are no mouse selection.
  bool trayClickGuard_ = true;
  bool servicesLoaded_ = false;
  // Set when the services failed to load: nothing is saved from then on.
  bool startupFailed_ = false;
  // A show request that came before the services were loaded.
  bool showMainWindowPending_ = false;
};

// The notice for a failed text recognition: the error, where the service's
// state is shown and, without a key of the user's own, how to get one.
std::wstring OcrErrorMessage(const std::wstring& error, bool hasApiKey);

}  // namespace windows
