#include "app/application_window.h"

#include "app/entry_point.h"
#include "app/program_links.h"
#include "app/program_version.h"
#include "app/startup_decisions.h"
#include "app/tasks/dictionary_task.h"
#include "app/tasks/task_steps.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/edit_request_text.h"
#include "app/tasks/history_item_task.h"
#include "app/windows/info_notice.h"
#include "app/windows/menus/tray_menu.h"
#include "app/windows/popup/window_popup_base.h"
#include "ui/window/window_placement.h"
#include "foundation/command_line.h"
#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/system/process_info.h"
#include "foundation/system/shell.h"
#include "foundation/system/standard_error.h"
#include "foundation/system/window_functions.h"
#include "foundation/window_messages.h"
#include "services/history/history.h"
#include "services/net/proxy.h"
#include "services/providers/ocr_space_provider.h"
#include "services/providers/text_player.h"
#include "services/script/services_factory.h"
#include "ui/controls/rich_edit_ctrl.h"
#include "ui/skin/skin.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/color_theme_file.h"

namespace windows {
namespace {

constexpr wchar_t kHotKeyFieldClass[] = L"Verbalynx_HotKeyControl";
constexpr wchar_t kDesktopClass[] = L"Progman";
constexpr UINT kDefaultMenuShowDelayMs = 400;

// Sources of a task's text.
constexpr int kSourceLastShown = 0;
constexpr int kSourceGivenText = 1;
constexpr int kSourceSelection = 2;
constexpr int kSourceClipboard = 3;

bool FileExists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HasClass(HWND window, const wchar_t* name) {
  std::wstring windowClass;
  if (!window || !GetWindowClassName(window, windowClass)) return false;
  return ::CompareStringOrdinal(windowClass.c_str(), static_cast<int>(windowClass.size()), name, -1,
                                TRUE) == CSTR_EQUAL;
}

bool Matches(uint16_t pressed, int slot, DoublePressState& state) {
  const HotKey& stored = GetOptions().hot_keys[slot];
  return !stored.IsEmpty() && MatchHotKey(pressed, stored.GetValue(), state);
}

}  // namespace

ApplicationWindow::ApplicationWindow()
    : foregroundChangedMessage_(ForegroundTracker::ChangedMessage()) {}

ApplicationWindow::~ApplicationWindow() {
  tracker_.Stop();
  hotKeys_.UnregisterAll();
  tray_.Delete();
}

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
  result = 0;
  switch (msg) {
    case WM_WORKER_STATUS:
      OnWorkerStatus(wparam, lparam);
      return true;
    case WM_HOTKEY:
      OnHotKey(lparam);
      return true;
    case WM_INPUT:
      OnRawInput(reinterpret_cast<HRAWINPUT>(lparam));
      // The system frees the input's data only in the default procedure.
      return Window::ProcessMessage(msg, wparam, lparam, result);
    case WM_TRAY_NOTIFY:
      OnTrayNotify(lparam);
      return true;
    case WM_OPTIONS_CHANGED:
      OnOptionsChanged(wparam);
      return true;
    case WM_MOUSE_SELECTION_DRAG:
    case WM_MOUSE_SELECTION_DBLCLK:
      OnMouseSelection();
      return true;
    case WM_RUN_TASK:
      // Ownership passes with the message; a refused task is deleted.
      worker_.PostTask(std::unique_ptr<tasks::Task>(reinterpret_cast<tasks::Task*>(wparam)));
      return true;
    case WM_QUERY_IDLE:
      result = worker_.IsIdle() ? 1 : 0;
      return true;
    case WM_EDIT_LOOKUP:
      OnEditLookup();
      return true;
    case WM_EDIT_TRANSLATE:
      OnEditTranslate(wparam);
      return true;
    case WM_EDIT_LISTEN:
      OnEditListen(wparam);
      return true;
    case WM_SHOW_OPTIONS:
      ShowOwnedWindow(OwnedWindow::kOptions);
      if (wparam) SelectOptionsPage(wparam);
      return true;
    case WM_OCR_FAILED:
      ShowOcrError();
      return true;
    case WM_SHOW_PROGRESS:
      if (busy_.IsWindow()) ::ShowWindow(busy_.hwnd(), wparam ? SW_SHOWNA : SW_HIDE);
      return true;
    case WM_SHOW_ICONS:
      ShowIconsAtCursor();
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
    case WM_SHOW_SERVICE_ERROR:
      if (wparam) {
        const std::wstring text = tasks::GetServiceErrorText(static_cast<int>(wparam));
        ::MessageBoxW(nullptr, text.c_str(), kProgramCaption,
                      MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
      }
      return true;
    case WM_RENDER_HISTORY_ITEM:
      // The entry may have gone while its task waited for the worker.
      if (!FindRenderedHistoryEntry(wparam)) return true;
      ShowMainWindow(false);
      RenderHistoryItem(wparam);
      return true;
    default:
      break;
  }
  if (taskbarCreatedMessage_ && msg == taskbarCreatedMessage_) {
    // The taskbar came back without our icon.
    UpdateTrayIcon(false, kTrayIconNormal);
    UpdateEnabledState(GetOptions().mouse_mode_on);
    return true;
  }
  if (foregroundChangedMessage_ && msg == foregroundChangedMessage_) {
    UpdateEnabledState(GetOptions().mouse_mode_on);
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
      if (!::SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0))
        delay = kDefaultMenuShowDelayMs;
      ::Sleep(delay);
      ShowOwnedWindow(OwnedWindow::kScreenCapture);
      break;
    }
    case kCommandToggleHotKeys:
      options.enable_hot_keys = !options.enable_hot_keys;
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
      StartOrStopForegroundTracking();
      UpdateEnabledState(options.mouse_mode_on);
      break;
    case kOptionsChangedHotKeys:
      RegisterHotKeys(IsEnabledNow());
      break;
    case kOptionsChangedTheme:
      ApplyColorTheme();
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

void ApplicationWindow::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTrayClickGuardTimer:
      KillTimer(kTrayClickGuardTimer);
      trayClickGuard_ = true;
      break;
    case kUpdateCheckTimer:
      KillTimer(kUpdateCheckTimer);
      jobs_.OnUpdateTimer();
      break;
    default:
      SetHandled(false);
      break;
  }
}

bool ApplicationWindow::RunTask(tasks::Task* task) {
  return worker_.PostTask(std::unique_ptr<tasks::Task>(task));
}

bool ApplicationWindow::GetEditRequestText(WPARAM edit, std::wstring& text, LanguageId& language) {
  return ReadEditRequestText(edit, text, language);
}

void ApplicationWindow::OnEditTranslate(WPARAM edit) {
  if (!worker_.IsIdle()) return;
  std::wstring text;
  LanguageId language = 0;
  if (!GetEditRequestText(edit, text, language) || text.empty()) return;
  RunTask(new tasks::TaskShowMainWindow(hwnd(), kSourceGivenText, text, 0));
}

void ApplicationWindow::OnEditListen(WPARAM edit) {
  GetTextPlayer().StopIfSpeaking();
  std::wstring text;
  LanguageId language = 0;
  if (!GetEditRequestText(edit, text, language) || text.empty()) return;
  if (!worker_.IsIdle()) return;
  RunTask(new tasks::TaskListenText(hwnd(), kSourceGivenText, text, language, false, 0));
}

void ApplicationWindow::OnEditLookup() {
  if (!worker_.IsIdle()) return;
  RunTask(new tasks::TaskDictionary(hwnd(), kSourceSelection, true, L"", kLanguageAutoDetect,
                                    kLanguageAutoDetect));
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
  static constexpr wchar_t kFilter[] = L"XDXF Dictionary (*.xdxf)\0*.xdxf\0All Files\0*.*\0";
  std::wstring path;
  // A dictionary that is registered already is ignored without a message.
  if (ShowOpenFileDialog(hwnd(), kFilter, L"", path)) jobs_.StartDictionaryImport(path);
}

void ApplicationWindow::ShowBusyIndicator() { busy_.Create(); }

void ApplicationWindow::ShowMainWindow(bool withFirstRunHelp) {
  main_.Show(hwnd());
  if (withFirstRunHelp) main_.ShowFirstRunHelp();
}

bool ApplicationWindow::IsMainWindowVisible() const {
  return main_.IsWindow() && ::IsWindowVisible(main_.hwnd());
}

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
  if (options_.IsWindow()) options_.SelectPage(static_cast<int>(page));
}

void ApplicationWindow::BroadcastToOptionsPages(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (options_.IsWindow()) options_.BroadcastToPages(msg, wparam, lparam);
}

HWND ApplicationWindow::TaskWindow(UINT msg) const {
  switch (msg) {
    case WM_TASK_POPUP_SINGLE:
    case WM_TASK_POPUP_MULTI:
      return popup_.hwnd();
    case WM_TASK_MAIN_SINGLE:
    case WM_TASK_MAIN_MULTI:
    case WM_TASK_BACK_SINGLE:
    case WM_TASK_BACK_MULTI:
      return main_.hwnd();
    case WM_TASK_DICTIONARY:
      return dictionary_.hwnd();
    default:
      return nullptr;
  }
}

bool ApplicationWindow::PopupHasFocus() const {
  if (!popup_.IsWindow()) return false;
  HWND focus = ::GetFocus();
  return focus && (focus == popup_.hwnd() || ::IsChild(popup_.hwnd(), focus));
}

void ApplicationWindow::ClosePopupForPressElsewhere() {
  if (popup_.IsWindow() && !popup_.IsHovering() && !popup_.IsPinned() && !IsMenuUnderCursor())
    popup_.Close();
}

void ApplicationWindow::HideBusyIndicator() {
  if (busy_.IsWindow()) busy_.Destroy();
}

void ApplicationWindow::ShowIconsAtCursor() { icons_.ShowAtCursor(hwnd()); }

void ApplicationWindow::ShowUpdateBalloon(const std::wstring& text) { tray_.ShowBalloon(text); }

std::wstring OcrErrorMessage(const std::wstring& error, bool hasApiKey) {
  std::wstring message = error + L"\n\nCheck API status page " + app::kOcrStatusPageUrl;
  if (!hasApiKey) {
    message += L"\n\nGet free OCR API key:\n1) Register here for your free OCR API key ";
    message += app::kOcrApiKeyPageUrl;
    message += L"\n2) Save your API key in: Options > Advanced > OCR API key";
  }
  return message;
}

std::wstring ApplicationWindow::LastOcrError() const {
  const common::OcrProvider* provider = common::GetOcrProvider();
  return provider ? provider->resultText() : std::wstring();
}

void ApplicationWindow::ShowOcrError() {
  const std::wstring error = LastOcrError();
  if (error.empty()) return;
  ShowInfoNotice(nullptr, OcrErrorMessage(error, !GetOptions().ocr_api_key.empty()));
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
  return HandleTaskNotification(handler, TaskWindow(msg), hwnd(),
                                *reinterpret_cast<const TaskNotification*>(wparam));
}

// Hot keys, mouse mode and the enabled state.

void ApplicationWindow::RegisterHotKeys(bool enabled) {
  hotKeys_.Register(hwnd(), GetOptions(), enabled);
}

bool ApplicationWindow::IsWindowExcluded(HWND window) const {
  const Options& options = GetOptions();
  const ExceptionList& list = options.exceptions;
  if (list.IsDisabledMode())
    return list.IsExcludedInDisabledMode(window, options.use_smart_detection);
  return list.IsExcludedInEnabledMode(window);
}

bool ApplicationWindow::IsEnabledNow() const {
  const ExceptionList& list = GetOptions().exceptions;
  return list.IsDisabledMode() || !list.IsExcludedInEnabledMode(::GetForegroundWindow());
}

void ApplicationWindow::OnHotKey(LPARAM lparam) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  ::GetGUIThreadInfo(0, &info);
  // Our own hot-key field is where the user types a new key.
  if (HasClass(info.hwndFocus, kHotKeyFieldClass)) return;

  const uint16_t pressed = PressedHotKeyCode(lparam);
  if (Matches(pressed, kHotKeyTextRecognition, doublePress_)) {
    if (IsOwnedWindowOpen(OwnedWindow::kScreenCapture))
      CloseOwnedWindow(OwnedWindow::kScreenCapture);
    else
      ShowOwnedWindow(OwnedWindow::kScreenCapture);
    return;
  }
  if (Matches(pressed, kHotKeySpeechInput, doublePress_)) {
    ShowMainWindow(false);
    ToggleSpeechInput();
    return;
  }

  const bool onDesktop = HasClass(info.hwndActive, kDesktopClass);
  if (!onDesktop) {
    if (!worker_.IsIdle()) return;
    if (IsWindowExcluded(info.hwndFocus)) return;
  }

  HWND self = hwnd();
  constexpr int kOrder[] = {
      kHotKeyMainWindow,
      kHotKeyDictionary,
      kHotKeyPopupWindow,
      kHotKeyHistory,
      kHotKeyKeyboard,
      kHotKeyListenText,
      kHotKeyListenTranslation,
      kHotKeyConvertTextLayout,
      kHotKeyCopyTranslation,
      kHotKeyReplaceSelection,
      kHotKeySwitchMouseMode,
      kHotKeyTranslateClipboard,
      kHotKeyTranslateClipboardInMainWindow,
      kHotKeyTranslateClipboardInPopupWindow,
      kHotKeyDictionaryClipboard,
  };
  for (int slot : kOrder) {
    if (!Matches(pressed, slot, doublePress_)) continue;
    switch (slot) {
      case kHotKeyMainWindow:
        RunTask(onDesktop ? new tasks::TaskShowMainWindow(self, kSourceGivenText, L"", 0)
                          : new tasks::TaskShowMainWindow(self, kSourceSelection, L"", 0));
        break;
      case kHotKeyDictionary:
        RunTask(new tasks::TaskDictionary(self, onDesktop ? kSourceGivenText : kSourceSelection,
                                          true, L"", kLanguageAutoDetect, kLanguageAutoDetect));
        break;
      case kHotKeyPopupWindow:
        RunTask(new tasks::TaskShowPopupWindow(self, kSourceSelection, tasks::kPopupHotKey));
        break;
      case kHotKeyHistory:
        ShowOwnedWindow(OwnedWindow::kHistory);
        break;
      case kHotKeyKeyboard:
        ShowOwnedWindow(OwnedWindow::kKeyboard);
        break;
      case kHotKeyListenText:
        if (GetTextPlayer().StopIfSpeaking()) break;
        RunTask(new tasks::TaskListenText(self,
                                          PopupHasFocus() ? kSourceLastShown : kSourceSelection,
                                          L"", kLanguageAutoDetect, false, 0));
        break;
      case kHotKeyListenTranslation:
        if (GetTextPlayer().StopIfSpeaking()) break;
        RunTask(
            new tasks::TaskListenText(self, kSourceSelection, L"", kLanguageAutoDetect, true, 0));
        break;
      case kHotKeyConvertTextLayout:
        RunTask(new tasks::TaskConvertTextLayout(self));
        break;
      case kHotKeyCopyTranslation:
        RunTask(new tasks::TaskCopyTranslation(self));
        break;
      case kHotKeyReplaceSelection:
        RunTask(new tasks::TaskReplaceSelection(self));
        break;
      case kHotKeySwitchMouseMode:
        ToggleMouseMode(kMouseModeFromHotKey);
        break;
      case kHotKeyTranslateClipboard:
        RunTask(new tasks::TaskTranslateClipboard(self));
        break;
      case kHotKeyTranslateClipboardInMainWindow:
        RunTask(new tasks::TaskShowMainWindow(self, kSourceClipboard, L"", 0));
        break;
      case kHotKeyTranslateClipboardInPopupWindow:
        RunTask(new tasks::TaskShowPopupWindow(self, kSourceClipboard, tasks::kPopupHotKey));
        break;
      case kHotKeyDictionaryClipboard:
        RunTask(new tasks::TaskDictionary(self, kSourceClipboard, true, L"", kLanguageAutoDetect,
                                          kLanguageAutoDetect));
        break;
      default:
        break;
    }
    return;
  }
}

void ApplicationWindow::OnRawInput(HRAWINPUT input) {
  if (GetOptions().enable_mouse_mode_on_ctrl && !(::GetKeyState(VK_CONTROL) & 0x8000)) return;
  RAWINPUT raw{};
  UINT size = sizeof(raw);
  if (::GetRawInputData(input, RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER)) ==
      static_cast<UINT>(-1))
    return;
  if (raw.header.dwType != RIM_TYPEMOUSE) return;
  const UINT message =
      RawButtonToMessage(raw.data.mouse.usButtonFlags, ::GetSystemMetrics(SM_SWAPBUTTON) != 0);
  if (!message) return;
  MouseEvent event;
  ::GetCursorPos(&event.point);
  event.tick = ::GetTickCount();
  TrackMouseSelection(message, event);
}

void ApplicationWindow::TrackMouseSelection(UINT buttonMessage, const MouseEvent& event) {
  if (buttonMessage == WM_LBUTTONDOWN) {
    ClosePopupForPressElsewhere();
    selection_.Press(event, ScreenCaptureHandle(),
                     [this](HWND window) { return IsWindowExcluded(window); });
    return;
  }
  if (buttonMessage != WM_LBUTTONUP) return;
  switch (selection_.Release(event, GetOptions().use_smart_detection)) {
    case MouseSelectionKind::kDrag:
      ::PostMessageW(hwnd(), WM_MOUSE_SELECTION_DRAG, 0, 0);
      break;
    case MouseSelectionKind::kDoubleClick:
      ::PostMessageW(hwnd(), WM_MOUSE_SELECTION_DBLCLK, 0, 0);
      break;
    default:
      break;
  }
}

void ApplicationWindow::OnMouseSelection() {
  if (!trayClickGuard_ || !worker_.IsIdle()) return;
  const int mode = GetOptions().mouse_mode;
  if (mode == 0) {
    RunTask(new tasks::TaskShowIcons(hwnd()));
    return;
  }
  POINT anchor{tasks::kPopupAnchorAtPointer, tasks::kPopupAnchorAtPointer};
  GetPopupPointNearCursor(anchor, false);
  RunTask(new tasks::TaskShowPopupWindow(hwnd(), kSourceSelection, tasks::kPopupMouseSelection,
                                         anchor.x, anchor.y, mode == 2));
}

void ApplicationWindow::UpdateEnabledState(bool mouseModeOn) {
  const bool enabled = IsEnabledNow();
  SetMouseMode(mouseModeOn, enabled);
  RegisterHotKeys(enabled);
}

void ApplicationWindow::SetMouseMode(bool on, bool enabled) {
  Options& options = GetOptions();
  options.mouse_mode_on = false;
  if (!on)
    RegisterRawMouseInput(RIDEV_REMOVE, nullptr);
  else if (RegisterRawMouseInput(RIDEV_INPUTSINK, hwnd()))
    options.mouse_mode_on = true;
  UpdateTrayIcon(true, !enabled                ? kTrayIconDisabled
                       : options.mouse_mode_on ? kTrayIconMouseMode
                                               : kTrayIconNormal);
}

void ApplicationWindow::ToggleMouseMode(int source) {
  Options& options = GetOptions();
  ExceptionList& list = options.exceptions;
  if (list.IsDisabledMode()) {
    SetMouseMode(!options.mouse_mode_on, true);
    return;
  }
  if (source != kMouseModeFromTrayClick && source != kMouseModeFromMenu &&
      source != kMouseModeFromHotKey)
    return;
  // Clicking the icon brought the taskbar to the front: the program the user
  // means is the one before it.
  const ForegroundWindows& windows = GetForegroundWindows();
  HWND window = source == kMouseModeFromTrayClick ? windows.previous : windows.current;
  const bool excluded = list.IsExcludedInEnabledMode(window);
  if (source == kMouseModeFromTrayClick) {
    std::wstring program;
    if (!window || !GetWindowProcessName(window, program) || program.empty()) return;
    if (excluded)
      list.Add(program, L"");
    else
      list.Remove(program, L"");
    SetMouseMode(options.mouse_mode_on, excluded);
    return;
  }
  SetMouseMode(!options.mouse_mode_on, !excluded);
}

// The notification-area icon.

void ApplicationWindow::UpdateTrayIcon(bool modify, TrayIconState state) {
  const std::wstring tip = std::wstring(app::kProductName) + L" " + app::kProgramVersion;
  HICON icon = LoadTrayIcon(state);
  if (modify)
    tray_.Modify(icon, tip);
  else
    tray_.Add(hwnd(), icon, tip);
}

void ApplicationWindow::OnTrayNotify(LPARAM lparam) {
  const bool switchOnClick = GetOptions().switch_mouse_mode_on_tray_click;
  switch (LOWORD(lparam)) {
    case WM_LBUTTONDOWN:
      if (switchOnClick) ToggleMouseMode(kMouseModeFromTrayClick);
      break;
    case WM_LBUTTONDBLCLK:
      trayClickGuard_ = false;
      // Undoes the switch of the double click's first press.
      if (switchOnClick) ToggleMouseMode(kMouseModeFromTrayClick);
      ShowMainWindowWhenLoaded();
      SetTimer(kTrayClickGuardTimer, kTrayClickGuardMs);
      break;
    case WM_RBUTTONDOWN: {
      POINT point{};
      ::GetCursorPos(&point);
      TrayMenu menu;
      menu.Show(hwnd(), point.x, point.y);
      break;
    }
    case NIN_BALLOONUSERCLICK:
      ::SendMessageW(hwnd(), WM_SHOW_OPTIONS, kUpdatesPage, 0);
      break;
    default:
      break;
  }
}

// Shut-down.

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
