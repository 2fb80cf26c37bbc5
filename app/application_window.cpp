#include "app/application_window.h"

#include "app/entry_point.h"
#include "app/startup_decisions.h"
#include "foundation/command_line.h"
#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "foundation/window_messages.h"
#include "services/history/history.h"
#include "services/net/proxy.h"
#include "services/script/services_factory.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/color_theme_file.h"

namespace windows {
namespace {

bool FileExists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

ApplicationWindow::ApplicationWindow() = default;

ApplicationWindow::~ApplicationWindow() = default;

bool ApplicationWindow::RegisterWindowClass() {
  wingui::WindowClassInfo info;
  info.name = kApplicationWindowClass;
  info.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  return wingui::RegisterWindowClass(info);
}

bool ApplicationWindow::Create() {
  wingui::CreateArgs args;
  args.className = kApplicationWindowClass;
  args.x = args.y = args.width = args.height = 0;
  return Window::Create(args) != nullptr;
}

bool ApplicationWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (ProcessJobMessage(msg, wparam, lparam, result)) return true;
  switch (msg) {
    case WM_WORKER_STATUS:
      OnWorkerStatus(wparam, lparam);
      result = 0;
      return true;
    case WM_RUN_TASK:
      // Ownership passes with the message; a refused task is deleted.
      worker_.PostTask(std::unique_ptr<tasks::Task>(reinterpret_cast<tasks::Task*>(wparam)));
      result = 0;
      return true;
    case WM_QUERY_IDLE:
      result = worker_.IsIdle() ? 1 : 0;
      return true;
    case WM_TASK_MAIN_SINGLE:
    case WM_TASK_MAIN_MULTI:
    case WM_TASK_BACK_SINGLE:
    case WM_TASK_BACK_MULTI:
    case WM_TASK_POPUP_SINGLE:
    case WM_TASK_POPUP_MULTI:
    case WM_TASK_DICTIONARY:
      result = RelayTaskNotification(msg, wparam);
      return true;
    default:
      break;
  }
  if (taskbarCreatedMessage_ && msg == taskbarCreatedMessage_) {
    UpdateTrayIcon();
    result = 0;
    return true;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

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
      UpdateTrayIcon();
      OnStartup();
      break;
    case kWorkerLoadingFailed:
      OnInitializationFailed();
      break;
    case kWorkerIdleChanged:
      EnableServiceBars(lparam != 0);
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
  HWND owner = ::GetActiveWindow();
  UINT style = MB_OK | MB_ICONINFORMATION;
  // A box without an owner would open behind the program in front.
  if (!owner) style |= MB_TOPMOST | MB_SETFOREGROUND;
  ::MessageBoxW(owner, InitializationErrorText().c_str(), kProgramCaption, style);
  if (IsWindow()) ::DestroyWindow(hwnd());
}

void ApplicationWindow::OnStartup() {
  Options& options = GetOptions();
  ServicesFactory& factory = GetServicesFactory();
  factory.SetActiveServices(options.active_services, kTranslationServices);
  factory.SetActiveServices(options.active_dictionary_services, kDictionaryServices);
  options.DeactivateDisabledServices();
  ResetDisabledLanguages(options);

  std::wstring optionsFile;
  StartupShowFacts facts;
  facts.firstRun = GetOptionsFilePath(optionsFile) && !FileExists(optionsFile);
  facts.startupAction = options.main_window_startup_action;
  facts.shownAtLastExit = options.main_window_show_on_load;
  facts.showRequested = showMainWindowPending_;
  servicesLoaded_ = true;
  showMainWindowPending_ = false;
  // Foreground tracking and the enabled state of hot keys and mouse mode are
  // applied before the window decision, the layout indicator after it, once
  // they exist.
  if (ShouldShowMainWindowAtStartup(app::GetProcessCommandLine(), facts))
    ShowMainWindow(facts.firstRun);
}

void ApplicationWindow::OnCommand(UINT code, UINT id, HWND control) {
  switch (id) {
    case kCommandExit:
      Exit();
      break;
    case kCommandShowMainWindow:
      // Obeyed only once the services are loaded; an earlier request waits.
      if (servicesLoaded_)
        ShowMainWindow(false);
      else
        showMainWindowPending_ = true;
      break;
    default:
      SetHandled(false);
      break;
  }
}

void ApplicationWindow::OnTimer(UINT_PTR id) {
  if (id == kUpdateCheckTimer) {
    KillTimer(kUpdateCheckTimer);
    jobs_.OnUpdateTimer();
    return;
  }
  SetHandled(false);
}

LRESULT ApplicationWindow::RelayTaskNotification(UINT msg, WPARAM wparam) {
  TaskWindowHandler* handler = nullptr;
  switch (msg) {
    case WM_TASK_POPUP_SINGLE:
    case WM_TASK_POPUP_MULTI:
      handler = PopupTaskHandler();
      break;
    case WM_TASK_DICTIONARY:
      handler = DictionaryTaskHandler();
      break;
    default:
      handler = MainWindowTaskHandler();
      break;
  }
  if (!handler || !wparam) return 1;
  // The result windows are not built yet; their handles come with them.
  return HandleTaskNotification(handler, nullptr, hwnd(),
                                *reinterpret_cast<const TaskNotification*>(wparam));
}

bool ApplicationWindow::ProcessJobMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_CHECK_FOR_UPDATES:
      CheckForUpdates(wparam == 1);
      return true;
    case WM_UPDATE_CHECKED:
      jobs_.OnUpdateChecked(wparam, lparam);
      return true;
    case WM_ADD_DICTIONARY:
      AddOfflineDictionary();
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

void ApplicationWindow::AddOfflineDictionary() {
  static constexpr wchar_t kFilter[] = L"XDXF Dictionary (*.xdxf)\0*.xdxf\0All Files\0*.*\0";
  std::wstring path;
  // A dictionary that is registered already is ignored without a message.
  if (ShowOpenFileDialog(hwnd(), kFilter, L"", path)) jobs_.StartDictionaryImport(path);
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
  options.Save();

  if (options.enable_history && !options.clear_history_on_exit) {
    GetHistory().Save();
  } else {
    std::wstring path;
    if (GetHistoryFilePath(path)) ::DeleteFileW(path.c_str());
    if (GetDictionaryHistoryFilePath(path)) ::DeleteFileW(path.c_str());
  }
}

void ApplicationWindow::CloseAllWindows() {}

LRESULT ApplicationWindow::OnQueryEndSession(LPARAM reason) {
  SaveState();
  return TRUE;
}

void ApplicationWindow::OnDestroy() {
  // Foreground tracking, the layout indicator, raw mouse input and the hot
  // keys stop here too once they exist.
  autosaver_.Stop();
  RemoveTrayIcon();
}

void ApplicationWindow::OnFinalMessage(HWND hwnd) {
  // A task in progress finishes first; its sends are answered meanwhile.
  worker_.Stop();
  ::PostQuitMessage(0);
}

void ApplicationWindow::ShowMainWindow(bool withFirstRunHelp) {}

bool ApplicationWindow::IsMainWindowVisible() const { return false; }

void ApplicationWindow::UpdateTrayIcon() {}

void ApplicationWindow::RemoveTrayIcon() {}

void ApplicationWindow::ShowBusyIndicator() {}

void ApplicationWindow::HideBusyIndicator() {}

void ApplicationWindow::EnableServiceBars(bool enabled) {}

TaskWindowHandler* ApplicationWindow::MainWindowTaskHandler() { return nullptr; }

TaskWindowHandler* ApplicationWindow::PopupTaskHandler() { return nullptr; }

TaskWindowHandler* ApplicationWindow::DictionaryTaskHandler() { return nullptr; }

void ApplicationWindow::BroadcastToOptionsPages(UINT msg, WPARAM wparam, LPARAM lparam) {}

void ApplicationWindow::ShowUpdateBalloon(const std::wstring& text) {}

void ApplicationWindow::OnDictionaryAdded() {}

}  // namespace windows
