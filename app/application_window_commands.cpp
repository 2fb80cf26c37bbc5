// The application window's commands (tray menu, main window, a second
// start), changed options, the job threads' messages and the windows it owns.
#include "app/application_window.h"

#include "foundation/settings/options.h"
#include "services/net/proxy.h"
#include "ui/skin/skin.h"

namespace windows {
namespace {

// When the system does not say how long a menu takes to go.
constexpr UINT kDefaultMenuShowDelayMs = 400;

}  // namespace

// Commands act on the live options object, so a changed setting counts from the next time it is
// read. Ids not listed are marked as not handled.
void ApplicationWindow::OnCommand(UINT code, UINT id, HWND control) {
  Options& options = GetOptions();
  switch (id) {
    case kCommandAbout:
      ShowOwnedWindow(OwnedWindow::kAbout);
      break;
    case kCommandExit:
      Exit();
      break;
    case kCommandShowMainWindow:
      ShowMainWindowWhenLoaded();
      break;
    case kCommandOptions:
      ShowOwnedWindow(OwnedWindow::kOptions);
      break;
    case kCommandMouseModeIcons:
    case kCommandMouseModeTranslation:
    case kCommandMouseModeRead:
      // The three ids are consecutive and in the order of the mode values: 32792 gives 0 for
      // icons, 32793 gives 1 for translation and 32794 gives 2 for reading. OnMouseSelection
      // depends on these numbers, so the ids cannot be reordered alone.
      options.mouse_mode = static_cast<int>(id - kCommandMouseModeIcons);
      break;
    case kCommandHistory:
      ShowOwnedWindow(OwnedWindow::kHistory);
      break;
    case kCommandKeyboard:
      ShowOwnedWindow(OwnedWindow::kKeyboard);
      break;
    case kCommandDictionary:
      ShowOwnedWindow(OwnedWindow::kDictionary);
      break;
    case kCommandToggleMouseMode:
      ToggleMouseMode(kMouseModeFromMenu);
      break;
    case kCommandTextRecognition: {
      // The menu must be gone from the screen before the screen is captured.
      UINT delay = 0;
      // The delay is the system's own menu setting in milliseconds. The Sleep that follows blocks
      // this thread, so the window handles no messages until the capture window opens.
      if (!::SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0))
        delay = kDefaultMenuShowDelayMs;
      ::Sleep(delay);
      ShowOwnedWindow(OwnedWindow::kScreenCapture);
      break;
    }
    case kCommandToggleHotKeys:
      options.enable_hot_keys = !options.enable_hot_keys;
      // The new option alone does not decide: in the enabled mode, the window in front also has a
      // say through IsEnabledNow.
      RegisterHotKeys(IsEnabledNow());
      break;
    default:
      SetHandled(false);
      break;
  }
}

void ApplicationWindow::ShowMainWindowWhenLoaded() {
  // Obeyed only once the services are loaded; an earlier request waits.
  if (servicesLoaded_)
    ShowMainWindow(false);
  else
    showMainWindowPending_ = true;
}

// Each code redoes just what depends on the changed setting. The options object must hold the new
// values before the code is sent, because the handlers read them from there. Windows that exist as
// objects but are not open are skipped where IsWindow is tested.
void ApplicationWindow::OnOptionsChanged(WPARAM code) {
  Options& options = GetOptions();
  switch (code) {
    case kOptionsChangedFont:
      if (popup_.IsWindow()) popup_.ApplyAppearance();
      RefreshWindowsForOptions(code);
      break;
    case kOptionsChangedServices:
      // A service disabled while active goes out of the active lists here, on
      // this thread: the worker only reads them.
      options.DeactivateDisabledServices();
      // Runs after the deactivation above, so the bar is refilled from lists that no longer hold
      // disabled services.
      if (popup_.IsWindow()) popup_.RefillServicesBar();
      RefreshWindowsForOptions(code);
      break;
    case kOptionsChangedLocale:
    case kOptionsChangedLanguages:
    case kOptionsChangedLanguageList:
    case kOptionsChangedBrowser:
      RefreshWindowsForOptions(code);
      break;
    case kOptionsChangedHistory:
      // Switching history off also discards what was collected. The window is closed before the
      // entries it shows are cleared, and Save then writes the emptied history. Switching it on
      // skips all this and only refreshes the windows.
      if (!options.enable_history) {
        if (IsOwnedWindowOpen(OwnedWindow::kHistory)) CloseOwnedWindow(OwnedWindow::kHistory);
        History& history = GetHistory();
        history.Clear(false);
        history.Save();
      }
      RefreshWindowsForOptions(code);
      break;
    case kOptionsChangedProxy:
      SetProxySettings(options.proxy);
      break;
    case kOptionsChangedExceptions:
      // Tracking is adjusted before the state is worked out again, since a changed exception list
      // can alter both the need for tracking and whether the window in front counts as enabled.
      StartOrStopForegroundTracking();
      UpdateEnabledState(options.mouse_mode_on);
      break;
    case kOptionsChangedHotKeys:
      RegisterHotKeys(IsEnabledNow());
      break;
    case kOptionsChangedTheme:
      ApplyColorTheme();
      // A theme change includes an appearance change, so the method calls itself once with that
      // code. The dictionary window therefore hears of two codes, first the appearance and then,
      // at the end of the outer call, the theme.
      OnOptionsChanged(kOptionsChangedAppearance);
      break;
    case kOptionsChangedAppearance:
      if (popup_.IsWindow()) popup_.ApplyAppearance();
      if (history_.IsWindow()) skin::ApplySkin(history_.hwnd());
      RefreshWindowsForOptions(code);
      break;
    case kOptionsChangedLayoutIndicator:
      indicator_.SetMode(options.layout_indicator);
      break;
    default:
      break;
  }
  // The dictionary window picks the codes it follows.
  dictionary_.OnOptionsChanged(code);
}

// ProcessMessage calls this first for each message. False hands the message back to its own
// switch, and result is 0 unless a query sets it.
bool ApplicationWindow::ProcessJobMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_CHECK_FOR_UPDATES:
      // A wparam of 1 asks for a silent check; other values ask for one that is not silent.
      CheckForUpdates(wparam == 1);
      return true;
    case WM_UPDATE_CHECKED:
      jobs_.OnUpdateChecked(wparam, lparam);
      return true;
    case WM_ADD_DICTIONARY:
      OnAddDictionary();
      return true;
    case WM_QUERY_DICTIONARY_IMPORT:
      result = jobs_.IsDictionaryImportRunning() ? 1 : 0;
      return true;
    case WM_DICTIONARY_IMPORT_STARTED:
      jobs_.OnDictionaryImportStarted();
      return true;
    case WM_DICTIONARY_IMPORT_FINISHED:
      jobs_.OnDictionaryImportFinished(reinterpret_cast<const ServiceInfo*>(wparam));
      return true;
    default:
      return false;
  }
}

void ApplicationWindow::OnAddDictionary() {
  // The dialog wants pairs of label and pattern, each ended by a null character, with one more
  // null after the last pair. The literal's own terminator supplies that last one, so the written
  // \0 at the end must stay.
  static constexpr wchar_t kFilter[] = L"XDXF Dictionary (*.xdxf)\0*.xdxf\0All Files\0*.*\0";
  std::wstring path;
  // A dictionary that is registered already is ignored without a message.
  if (ShowOpenFileDialog(hwnd(), kFilter, L"", path)) jobs_.StartDictionaryImport(path);
}

void ApplicationWindow::ShowMainWindow(bool withFirstRunHelp) {
  // The window must be shown before the help is asked for, as the help belongs to it.
  main_.Show(hwnd());
  if (withFirstRunHelp) main_.ShowFirstRunHelp();
}

bool ApplicationWindow::IsMainWindowVisible() const {
  // The main_ object lives as long as this one, but its window may not exist, so that is tested
  // before the handle is used.
  return main_.IsWindow() && ::IsWindowVisible(main_.hwnd());
}

// Each window is shown with this hidden window passed to it. The main window goes through
// ShowMainWindow, so an override of that hook takes effect here too.
void ApplicationWindow::ShowOwnedWindow(OwnedWindow which) {
  switch (which) {
    case OwnedWindow::kMain:
      ShowMainWindow(false);
      break;
    case OwnedWindow::kHistory:
      history_.Show(hwnd());
      break;
    case OwnedWindow::kOptions:
      options_.Show(hwnd());
      break;
    case OwnedWindow::kDictionary:
      dictionary_.Show(hwnd());
      break;
    case OwnedWindow::kAbout:
      about_.Show(hwnd());
      break;
    case OwnedWindow::kKeyboard:
      keyboard_.Show(hwnd());
      break;
    case OwnedWindow::kScreenCapture:
      capture_.Show(hwnd());
      break;
    default:
      break;
  }
}

// Tells whether the window exists, not whether it can be seen: a hidden window still counts as
// open. IsMainWindowVisible answers the other question for the main window.
bool ApplicationWindow::IsOwnedWindowOpen(OwnedWindow which) const {
  switch (which) {
    case OwnedWindow::kMain:
      return main_.IsWindow();
    case OwnedWindow::kHistory:
      return history_.IsWindow();
    case OwnedWindow::kOptions:
      return options_.IsWindow();
    case OwnedWindow::kDictionary:
      return dictionary_.IsWindow();
    case OwnedWindow::kAbout:
      return about_.IsWindow();
    case OwnedWindow::kKeyboard:
      return keyboard_.IsWindow();
    case OwnedWindow::kScreenCapture:
      return capture_.IsWindow();
    default:
      return false;
  }
}

void ApplicationWindow::CloseOwnedWindow(OwnedWindow which) {
  switch (which) {
    case OwnedWindow::kMain:
      main_.Close();
      break;
    case OwnedWindow::kHistory:
      history_.Close();
      break;
    case OwnedWindow::kOptions:
      options_.Close();
      break;
    case OwnedWindow::kDictionary:
      dictionary_.Close();
      break;
    case OwnedWindow::kAbout:
      about_.Close();
      break;
    case OwnedWindow::kKeyboard:
      keyboard_.Close();
      break;
    case OwnedWindow::kScreenCapture:
      capture_.Close();
      break;
    default:
      break;
  }
}

void ApplicationWindow::SelectOptionsPage(WPARAM page) {
  // The request is dropped, not remembered, when the options window is closed, so the caller has
  // to open it first.
  if (options_.IsWindow()) options_.SelectPage(static_cast<int>(page));
}

void ApplicationWindow::BroadcastToOptionsPages(UINT msg, WPARAM wparam, LPARAM lparam) {
  // Job reports can arrive while the options window is closed. No page is there to show them then,
  // so they are dropped.
  if (options_.IsWindow()) options_.BroadcastToPages(msg, wparam, lparam);
}

void ApplicationWindow::ShowUpdateBalloon(const std::wstring& text) { tray_.ShowBalloon(text); }

}  // namespace windows
