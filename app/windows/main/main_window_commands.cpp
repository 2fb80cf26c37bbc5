// Everything the user commands in the main window: buttons, combos, menus,
// keys, link clicks, the service and navigation bars and browser keys.
#include "app/program_version.h"
#include "app/tasks/dictionary_task.h"
#include "app/tasks/history_item_task.h"
#include "app/tasks/task_steps.h"
#include "app/windows/languages_window.h"
#include "app/windows/main/main_window.h"
#include "app/windows/popup/popup_requests.h"
#include "app/windows/service_bars.h"
#include "app/windows/text_update_guard.h"
#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "foundation/settings/options.h"
#include "foundation/text/text_file.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/providers/text_player.h"
#include "services/script/services_factory.h"

namespace windows {
namespace {

std::wstring Trim(std::wstring text) {
  tasks::TrimText(text);
  return text;
}

std::wstring SelectedOrWhole(const controls::RichEditCtrl& pane) {
  std::wstring text;
  pane.GetSelectedText(text);
  if (text.empty()) pane.GetText(text);
  return Trim(text);
}

}  // namespace

void MainWindow::PostToApplication(UINT command) const {
  if (HWND application = application_window())
    ::PostMessageW(application, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void MainWindow::OnCommand(UINT code, UINT id, HWND control) {
  if (!RunCommand(code, id, control)) SetHandled(false);
}

bool MainWindow::RunCommand(UINT code, UINT id, HWND control) {
  Options& options = GetOptions();
  if (code == EN_CHANGE && control) {
    if (!TextUpdateGuard::IsActive()) OnPaneChanged(control);
    return true;
  }
  if (RunOptionCommand(id)) return true;
  switch (id) {
    case IDCANCEL:
      Escape();
      return true;
    case IDC_MAIN_SOURCE_LANGUAGE:
    case IDC_MAIN_TARGET_LANGUAGE:
      if (code != CBN_SELCHANGE) return false;
      options.language_from = source_.GetId(source_.GetCurSel());
      options.language_to = target_.GetId(target_.GetCurSel());
      Translate(false);
      if (id == IDC_MAIN_SOURCE_LANGUAGE) StopSpeechInput(false);
      return true;
    case IDC_MAIN_TRANSLATE:
    case ID_MAIN_TRANSLATE:
      Translate(true);
      return true;
    case IDC_MAIN_MENU_BUTTON: {
      const RECT button = wingui::GetWindowRect(menuButton_.hwnd());
      mainMenu_.Show(hwnd(), button.right, button.bottom, menuTracker_);
      return true;
    }
    case IDC_MAIN_SWAP:
    case ID_MAIN_SWAP_LANGUAGES:
      SwapLanguages();
      return true;
    case IDC_MAIN_NEW:
    case ID_MAIN_NEW:
      NewTranslation();
      return true;
    case IDC_MAIN_LANGUAGES_BUTTON: {
      const RECT button = wingui::GetWindowRect(languagesButton_.hwnd());
      languagesMenu_.Show(hwnd(), button.left, button.bottom, menuTracker_);
      return true;
    }
    case IDC_MAIN_LISTEN_INPUT:
      ListenPane(input_, source_);
      return true;
    case IDC_MAIN_LISTEN_OUTPUT:
      ListenPane(output_, target_);
      return true;
    case IDC_MAIN_FAVORITE:
      ToggleFavoriteCommand();
      return true;
    case IDC_MAIN_SPEECH:
      ToggleSpeechInput();
      return true;
    case ID_MAIN_HISTORY_KEY:
    case ID_MAIN_HISTORY:
    case ID_MAIN_SHOW_FULL_HISTORY:
      if (options.enable_history) PostToApplication(ID_TRAY_HISTORY);
      return true;
    case ID_MAIN_KEYBOARD_KEY:
    case ID_MAIN_KEYBOARD:
      PostToApplication(ID_TRAY_KEYBOARD);
      ::SetFocus(input_.hwnd());
      return true;
    case ID_MAIN_DETECT_LANGUAGES:
    case ID_MAIN_RESET_LANGUAGES:
      SetLanguages(kLanguageAutoDetect, kLanguageAutoDetect);
      return true;
    case ID_MAIN_LOOK_UP:
    case ID_MAIN_DICTIONARY:
      LookUp();
      return true;
    case ID_MAIN_HISTORY_BACK:
    case ID_MAIN_HISTORY_FORWARD:
      NavigateHistory(id == ID_MAIN_HISTORY_BACK);
      return true;
    case ID_MAIN_TOP_PANE_KEY:
    case ID_MAIN_SHOW_TOP_PANE:
      TogglePane(kTopPane);
      return true;
    case ID_MAIN_MIDDLE_PANE_KEY:
    case ID_MAIN_SHOW_MIDDLE_PANE:
      TogglePane(kMiddlePane);
      return true;
    case ID_MAIN_SERVICES_PANE_KEY:
    case ID_MAIN_SHOW_SERVICES_PANE:
      TogglePane(kServicesPane);
      return true;
    case ID_MAIN_BACK_TRANSLATION_KEY:
    case ID_MAIN_BACK_TRANSLATION:
      SetBackTranslation(!options.back_translation, true);
      return true;
    case ID_MAIN_TO_INPUT:
      CopyToInput();
      return true;
    case ID_MAIN_FULL_SCREEN:
      fullScreen_.SetFullScreen(!fullScreen_.IsFullScreen());
      return true;
    case ID_MAIN_STARTUP_SHOW:
      options.main_window_startup_action = 1;
      return true;
    case ID_MAIN_STARTUP_TRAY:
      options.main_window_startup_action = 2;
      return true;
    case ID_MAIN_STARTUP_RESTORE:
      options.main_window_startup_action = 0;
      return true;
    case ID_MAIN_OPTIONS:
      PostToApplication(ID_TRAY_OPTIONS);
      return true;
    case ID_MAIN_ABOUT:
      PostToApplication(ID_TRAY_ABOUT);
      return true;
    case ID_MAIN_HELP:
      ShowFirstRunHelp();
      return true;
    case ID_MAIN_EXIT:
      PostToApplication(ID_TRAY_EXIT);
      return true;
    case ID_MAIN_EDIT_LANGUAGES: {
      LanguagesWindow languages;
      languages.Show(::GetActiveWindow() ? ::GetActiveWindow() : hwnd());
      return true;
    }
    case ID_MAIN_ALWAYS_DETECT:
      options.always_detect_language = !options.always_detect_language;
      return true;
    default:
      break;
  }
  if (id >= ID_MAIN_NEXT_SERVICE && id <= ID_MAIN_SERVICE_9 &&
      (id == ID_MAIN_NEXT_SERVICE || id == ID_MAIN_PREVIOUS_SERVICE || id >= ID_MAIN_SERVICE_1)) {
    SwitchService(id);
    return true;
  }
  if (id >= ID_MAIN_LANGUAGE_PAIR_1 && id <= ID_MAIN_LANGUAGE_PAIR_9) {
    const size_t n = id - ID_MAIN_LANGUAGE_PAIR_1;
    if (n < options.language_pairs.size())
      SetLanguages(options.language_pairs[n].first, options.language_pairs[n].second);
    return true;
  }
  if (id >= ID_MAIN_DICTIONARY_1 && id <= ID_MAIN_DICTIONARY_9) {
    LookUpWithDictionary(id);
    return true;
  }
  if (id >= ID_MAIN_PAIR_FIRST && id < ID_MAIN_PAIR_FIRST + kMaxMenuLanguagePairs) {
    const size_t k = id - ID_MAIN_PAIR_FIRST;
    if (k < options.language_pairs.size())
      SetLanguages(options.language_pairs[k].first, options.language_pairs[k].second);
    return true;
  }
  if (id >= ID_MAIN_HISTORY_ITEM_FIRST &&
      id < static_cast<UINT>(ID_MAIN_HISTORY_ITEM_FIRST + kHistoryMenuEntries)) {
    ShowHistoryMenuItem(id);
    return true;
  }
  return false;
}

bool MainWindow::RunOptionCommand(UINT id) {
  Options& options = GetOptions();
  switch (id) {
    case ID_MAIN_SPELL_CHECKING:
      options.spell_checking = !options.spell_checking;
      input_.EnableSpellChecking(options.spell_checking);
      return true;
    case ID_MAIN_INSTANT_TRANSLATION:
      options.instant_translation = !options.instant_translation;
      return true;
    case ID_MAIN_READ_PHONETICALLY:
      options.read_phonetically = !options.read_phonetically;
      return true;
    case ID_MAIN_CLEAR_ON_DROP:
      options.clear_on_drag_drop = !options.clear_on_drag_drop;
      input_.SetClearOnDrop(options.clear_on_drag_drop);
      return true;
    case ID_MAIN_AUTO_CLEANUP:
      options.auto_cleanup_of_translation = !options.auto_cleanup_of_translation;
      input_.SetNotifyTyping(options.auto_cleanup_of_translation);
      return true;
    case ID_MAIN_SAVE_ON_EXIT:
      options.save_contents_on_exit = !options.save_contents_on_exit;
      return true;
    case ID_MAIN_MINIMIZE_TO_TRAY:
      options.minimize_to_tray_on_minimize = !options.minimize_to_tray_on_minimize;
      return true;
    case ID_MAIN_CLOSE_TO_TRAY:
      options.minimize_to_tray_on_close = !options.minimize_to_tray_on_close;
      return true;
    default:
      return false;
  }
}

void MainWindow::SetLanguages(LanguageId from, LanguageId to) {
  Options& options = GetOptions();
  options.language_from = source_.SelectId(from);
  options.language_to = target_.SelectId(to);
  StopSpeechInput(false);
  Translate(false);
}

void MainWindow::SwapLanguages() {
  const LanguageId from = source_.GetId(source_.GetCurSel());
  const LanguageId to = target_.GetId(target_.GetCurSel());
  source_.SelectId(to);
  target_.SelectId(from);
  StopSpeechInput(false);
}

void MainWindow::NewTranslation() {
  ClearBusy();
  ShowResult(nullptr, false);
  GetHistory().Navigate(kHistoryReset);
}

void MainWindow::ListenPane(controls::RichEditCtrl& pane, controls::LanguagesComboControl& combo) {
  if (StopReadingAloud()) return;
  std::wstring text;
  pane.GetSelectedText(text);
  if (text.empty()) pane.GetText(text);
  Listen(text, combo.GetId(combo.GetCurSel()));
}

void MainWindow::ToggleFavoriteCommand() {
  History& history = GetHistory();
  // A quiet translation enters the history only now.
  for (const TranslationRecord& record : results_) history.Add(&record);
  const std::wstring text = InputText();
  if (!text.empty()) history.ToggleFavorite(text, nullptr);
}

void MainWindow::CopyToInput() {
  controls::RichEditCtrl& pane = ::GetFocus() == back_.hwnd() ? back_ : output_;
  const std::wstring text = SelectedOrWhole(pane);
  if (!text.empty()) input_.SetText(text, kLanguageAutoDetect);
}

void MainWindow::SwitchService(UINT id) {
  if (!IsIdle()) return;
  const controls::ButtonInfo* button = nullptr;
  if (id == ID_MAIN_NEXT_SERVICE || id == ID_MAIN_PREVIOUS_SERVICE) {
    button = servicesBar_.GetAdjacentButton(id == ID_MAIN_NEXT_SERVICE);
  } else {
    const int k = static_cast<int>(id - ID_MAIN_SERVICE_1);
    if (k < servicesBar_.GetButtonCount()) button = servicesBar_.GetButtonAt(k);
  }
  if (!button) return;
  GetServicesFactory().SelectService(static_cast<ServiceId>(button->id), kTranslationServices);
  Translate(true);
}

void MainWindow::LookUpWithDictionary(UINT id) {
  const size_t n = id - ID_MAIN_DICTIONARY_1;
  ServiceIdList enabled;
  GetEnabledServices(enabled, true);
  if (n < enabled.size()) GetServicesFactory().SelectService(enabled[n], kDictionaryServices);
  LookUp();
}

void MainWindow::LookUp() {
  std::wstring text;
  HWND focus = ::GetFocus();
  for (controls::RichEditCtrl* pane : {&input_, &output_, &back_}) {
    if (pane->hwnd() == focus) {
      pane->GetSelectedText(text);
      text = Trim(text);
    }
  }
  for (controls::RichEditCtrl* pane : {&input_, &output_, &back_}) {
    if (!text.empty()) break;
    pane->GetSelectedText(text);
    text = Trim(text);
  }
  if (text.empty()) {
    PostToApplication(ID_TRAY_DICTIONARY);
    return;
  }
  if (!IsIdle()) return;
  RunTask(new tasks::TaskDictionary(application_window(), tasks::kTextGiven, true, text,
                                    kLanguageAutoDetect, GetOptions().language_dictionary));
}

void MainWindow::NavigateHistory(bool back) {
  History& history = GetHistory();
  if (back ? !history.CanGoBack() : !history.CanGoForward()) return;
  HistoryEntry* entry = history.Navigate(back ? kHistoryBack : kHistoryForward);
  if (entry) RunTask(new tasks::TaskRenderHistoryItemInMainWindow(application_window(), entry));
}

void MainWindow::ShowHistoryMenuItem(UINT id) {
  History& history = GetHistory();
  HistoryEntry* entry = historyMenu_.EntryOf(id, history);
  if (!entry) return;
  history.Navigate(kHistorySetPosition, history.FindPosition(entry));
  ShowHistoryItem(entry);
}

LRESULT MainWindow::OnNotify(int id, NMHDR& header) {
  if (header.hwndFrom == links_ && header.code == NM_CLICK) {
    OnLinkClick(reinterpret_cast<const NMLINK&>(header));
    return 0;
  }
  SetHandled(false);
  return 0;
}

void MainWindow::OnLinkClick(const NMLINK& link) {
  const RECT line = wingui::GetWindowRect(links_);
  if (link.item.iLink == 0) {
    ServicesMenu menu;
    const ServiceId chosen = menu.Show(hwnd(), line.left, line.bottom, menuTracker_);
    if (chosen) {
      GetServicesFactory().SelectService(chosen, kTranslationServices);
      Translate(true);
    }
  } else if (link.item.iLink == 1) {
    languagesMenu_.Show(hwnd(), line.left, line.bottom, menuTracker_);
  }
}

void MainWindow::OnServicesChecked() {
  if (StoreCheckedServices(servicesBar_, kTranslationServices) != 0) {
    Translate(true);
    return;
  }
  // A choice the registry refused (nothing checked) must not stay on show.
  CheckActiveServices(servicesBar_, kTranslationServices);
  ::InvalidateRect(servicesBar_.hwnd(), nullptr, FALSE);
}

void MainWindow::OnServiceClicked(const controls::ButtonInfo* button) {
  if (!button) return;
  const std::wstring text = InputText();
  LanguageId from = source_.GetId(source_.GetCurSel());
  LanguageId to = target_.GetId(target_.GetCurSel());
  if (!IsLanguage(from) || !IsLanguage(to)) {
    for (const TranslationRecord& result : results_) {
      if (result.serviceId != button->id || Trim(result.text) != text) continue;
      if (!IsLanguage(from)) from = result.source;
      if (!IsLanguage(to)) to = result.target;
      break;
    }
  }
  OpenServiceWebPage(text, static_cast<ServiceId>(button->id), from, to, false);
}

void MainWindow::OnNavigationButton(const controls::ButtonInfo* button, bool menu) {
  if (!button) return;
  const bool back = button->id == kNavigationBack;
  if (!menu) {
    NavigateHistory(back);
    return;
  }
  RECT rect{};
  navigationBar_.GetButtonRect(button->id, rect);
  ::MapWindowPoints(navigationBar_.hwnd(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
  historyMenu_.Show(hwnd(), back, rect.left, rect.bottom, menuTracker_);
  if (controls::ButtonInfo* held = navigationBar_.FindButton(button->id))
    held->ClearState(controls::kButtonPressed);
  ::InvalidateRect(navigationBar_.hwnd(), nullptr, TRUE);
}

bool MainWindow::OnAppCommand(LPARAM lparam) {
  if (!GetOptions().enable_history) return false;
  switch (GET_APPCOMMAND_LPARAM(lparam)) {
    case APPCOMMAND_BROWSER_BACKWARD:
      NavigateHistory(true);
      return true;
    case APPCOMMAND_BROWSER_FORWARD:
      NavigateHistory(false);
      return true;
    default:
      return false;
  }
}

void MainWindow::ShowFirstRunHelp() {
  if (!IsWindow()) return;
  std::wstring text = std::wstring(app::kProductName) + L" " +
                      GetLocalizedString(IDS_MAIN_VERSION) + L" " + app::kProgramVersion + L"\n\n";
  std::wstring folder;
  std::wstring path;
  // A pack that failed to load leaves the English folder in force.
  std::wstring name = GetLanguagePack().GetFolder();
  if (name.empty()) name = GetLanguageName(kLanguageEnglish);
  if (GetLocaleDir(name, folder)) path = CombinePath(folder, L"help.txt");
  std::wstring help;
  if (!path.empty() && ReadTextFile(path, help))
    text += help;
  else
    text += GetLocalizedString(IDS_MAIN_CANNOT_FIND_FILE) + path;
  input_.SetText(text, LanguageFromName(GetLanguagePack().GetLanguageName()));
}

}  // namespace windows
