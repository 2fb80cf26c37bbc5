// The application window's start-up, its finishing once the services are
// loaded, what it saves, and how it is taken down.
#include "app/application_window.h"

#include "app/entry_point.h"
#include "app/startup_decisions.h"
#include "app/windows/info_notice.h"
#include "ui/window/window_placement.h"
#include "foundation/command_line.h"
#include "foundation/locale/language_pack.h"
#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "foundation/settings/options.h"
#include "foundation/system/standard_error.h"
#include "services/net/proxy.h"
#include "services/script/services_factory.h"
#include "ui/theme/color_theme_file.h"

namespace windows {

LRESULT ApplicationWindow::OnCreate(CREATESTRUCTW& create) {
  Options& options = GetOptions();
  options.Load();
  SetProxySettings(options.proxy);
  ApplyColorTheme();

  LanguagePack& pack = GetLanguagePack();
  if (!pack.Load(options.locale_folder_name)) pack.Load(GetLanguageName(kLanguageEnglish));

  History& history = GetHistory();
  history.SetCapacity(
      HistoryCapacityFromOption(app::GetProcessCommandLine().GetOption(L"history-limit")));
  history.Load();
  history.AddObserver(&autosaver_);

  taskbarCreatedMessage_ = ::RegisterWindowMessageW(kTaskbarCreatedMessage);

  jobs_.SetWindow(hwnd());
  worker_.SetOwner(hwnd());
  worker_.Start();
  RegisterHotKeys(true);
  return 0;
}

void ApplicationWindow::ApplyColorTheme() {
  // No name or a file that fails keeps the built-in theme.
  const Options& options = GetOptions();
  theme::SetColorTheme(common::LoadColorThemeFile(options.theme_name), options.enable_window_style);
}

void ApplicationWindow::OnWorkerStatus(WPARAM code, LPARAM lparam) {
  switch (code) {
    case kWorkerServicesLoaded:
      UpdateTrayIcon(false, kTrayIconNormal);
      OnStartup();
      break;
    case kWorkerLoadingFailed:
      OnInitializationFailed();
      break;
    case kWorkerIdleChanged:
      EnableServiceBars(lparam != 0);
      dictionary_.EnableServicesPane(lparam != 0);
      if (popup_.IsWindow()) popup_.EnableServicesBar(lparam != 0);
      break;
    case kWorkerShowBusy:
      ShowBusyIndicator();
      break;
    case kWorkerHideBusy:
      HideBusyIndicator();
      break;
    case kWorkerFirstTaskDone:
      SetTimer(kUpdateCheckTimer, kUpdateCheckDelayMs);
      break;
    default:
      break;
  }
}

void ApplicationWindow::OnInitializationFailed() {
  startupFailed_ = true;
  const std::wstring text = InitializationErrorText();
  // Started from a terminal, the failure shows there too: the notice may sit
  // on a screen nobody looks at.
  WriteToStandardError(std::wstring(kProgramCaption) + L": " + text + L"\n");
  ShowInfoNotice(nullptr, text);
  if (IsWindow()) ::DestroyWindow(hwnd());
}

void ApplicationWindow::OnStartup() {
  Options& options = GetOptions();
  ServicesFactory& factory = GetServicesFactory();
  factory.SetActiveServices(options.active_services, kTranslationServices);
  factory.SetActiveServices(options.active_dictionary_services, kDictionaryServices);
  options.DeactivateDisabledServices();
  ResetDisabledLanguages(options);

  StartOrStopForegroundTracking();
  UpdateEnabledState(options.mouse_mode_on);

  std::wstring optionsFile;
  StartupShowFacts facts;
  facts.firstRun = GetOptionsFilePath(optionsFile) && !FileExists(optionsFile);
  facts.startupAction = options.main_window_startup_action;
  facts.shownAtLastExit = options.main_window_show_on_load;
  facts.showRequested = showMainWindowPending_;
  servicesLoaded_ = true;
  showMainWindowPending_ = false;
  if (ShouldShowMainWindowAtStartup(app::GetProcessCommandLine(), facts))
    ShowMainWindow(facts.firstRun);
  indicator_.SetMode(options.layout_indicator);
}

void ApplicationWindow::StartOrStopForegroundTracking() {
  if (GetOptions().exceptions.IsDisabledMode())
    tracker_.Stop();
  else
    tracker_.Start(hwnd());
}

void ApplicationWindow::Exit() {
  SaveState();
  CloseAllWindows();
  ::DestroyWindow(hwnd());
}

void ApplicationWindow::SaveState() {
  if (startupFailed_) return;
  Options& options = GetOptions();
  ServicesFactory& factory = GetServicesFactory();
  // Until start-up has put the saved lists in force, the registry holds none
  // or only the worker's first choice; the saved ones are kept then.
  if (servicesLoaded_) {
    factory.GetActiveServices(options.active_services, kTranslationServices);
    factory.GetActiveServices(options.active_dictionary_services, kDictionaryServices);
  }
  options.locale_folder_name = GetLanguagePack().GetFolder();
  options.main_window_show_on_load = IsMainWindowVisible();
  main_.SaveState();
  dictionary_.SaveState();
  if (history_.IsWindow()) history_.SaveState();
  if (keyboard_.IsWindow()) keyboard_.SaveState();
  if (capture_.IsWindow()) options.ocr_language = capture_.ocrLanguage();
  if (options_.IsWindow()) options_.SaveState();
  if (popup_.IsWindow()) SaveWindowPlacement(popup_.hwnd(), options.popup_window_placement);
  options.Save();

  if (options.enable_history && !options.clear_history_on_exit) {
    GetHistory().Save();
  } else {
    std::wstring path;
    if (GetHistoryFilePath(path)) ::DeleteFileW(path.c_str());
    // The open dictionary window would write its words back when it closes.
    dictionary_.history().Clear();
    if (GetDictionaryHistoryFilePath(path)) ::DeleteFileW(path.c_str());
  }
}

void ApplicationWindow::CloseAllWindows() {
  for (OwnedWindow which :
       {OwnedWindow::kMain, OwnedWindow::kDictionary, OwnedWindow::kHistory, OwnedWindow::kKeyboard,
        OwnedWindow::kOptions, OwnedWindow::kAbout, OwnedWindow::kScreenCapture}) {
    if (IsOwnedWindowOpen(which)) CloseOwnedWindow(which);
  }
  popup_.Close();
  icons_.Close();
  HideBusyIndicator();
  if (indicator_.IsWindow()) indicator_.Destroy();
}

LRESULT ApplicationWindow::OnQueryEndSession(LPARAM reason) {
  SaveState();
  return TRUE;
}

void ApplicationWindow::OnDestroy() {
  tracker_.Stop();
  autosaver_.Stop();
  if (indicator_.IsWindow()) indicator_.Destroy();
  tray_.Delete();
  RegisterRawMouseInput(RIDEV_REMOVE, nullptr);
  RegisterHotKeys(false);
}

void ApplicationWindow::OnFinalMessage(HWND hwnd) {
  // A task in progress finishes first; its sends are answered meanwhile.
  worker_.Stop();
  // So does an import or an update check: their threads must not outlive
  // the objects they report to.
  jobs_.JoinThreads();
  ::PostQuitMessage(0);
}

}  // namespace windows
