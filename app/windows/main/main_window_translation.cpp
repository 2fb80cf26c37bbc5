// The main window's working side: translations of the input pane (by
// command, or by itself a second after the user stops typing), back
// translations of the output pane, the task reports, the results of the last
// task and the buttons that follow services, history and the text player.
#include "app/tasks/task_steps.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/edit_request_text.h"
#include "app/windows/main/main_window.h"
#include "app/windows/popup/popup_requests.h"
#include "app/windows/service_bars.h"
#include "app/windows/text_update_guard.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/text/string_util.h"
#include "foundation/window_messages.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/providers/text_player.h"
#include "services/script/services_factory.h"

namespace windows {

// Turns edits, commands and timers into background tasks, and brings the panes, the star and the
// buttons up to date from what the tasks and the observers report. Text goes out trimmed through
// RunTask; OnTaskRequest then clears the output panes and the stored results, and OnTaskResult
// paints each answer by its message. results_ is shared by these paths: edits, new requests and
// failed rendering empty it, and its size decides whether a quiet translation looks up the star.
// Starting work depends on the window being idle, and Translate uses a busy state as a request to
// stop.
bool MainWindow::IsIdle() const { return IsRequestWindowIdle(application_window()); }

// Takes ownership at once, so the task is deleted even when there is no application window to post
// it to, and the caller must not touch the pointer afterwards. True means only that the task was
// handed over, not that it has run.
bool MainWindow::RunTask(tasks::Task* task) const {
  std::unique_ptr<tasks::Task> owned(task);
  if (!application_window()) return false;
  PostTaskTo(application_window(), std::move(owned));
  return true;
}

std::wstring MainWindow::InputText() const {
  std::wstring text;
  input_.GetText(text);
  tasks::TrimText(text);
  return text;
}

void MainWindow::Translate(bool addToHistory) {
  if (!IsWindow()) return;
  // A call during a running task is a stop command: it starts nothing, and another call is needed
  // to translate.
  if (!IsIdle()) {
    // The running task of this window stops at its next report.
    ClearBusy();
    return;
  }
  const std::wstring text = InputText();
  // Leaves before ForgetResults, so blank input keeps the results of the last task.
  if (text.empty()) return;
  ForgetResults();
  const LanguageId from = source_.GetId(source_.GetCurSel());
  const LanguageId to = target_.GetId(target_.GetCurSel());
  RunTask(new tasks::TaskTranslateInMainWindow(hwnd(), text, from, to, addToHistory,
                                               GetOptions().back_translation));
}

// Unlike Translate, a busy window is left alone here: the running task is neither stopped nor
// followed by this one.
void MainWindow::BackTranslate() {
  if (!IsWindow() || !IsIdle()) return;
  std::wstring text;
  output_.GetText(text);
  tasks::TrimText(text);
  if (text.empty()) return;
  RunTask(new tasks::TaskAutoBackTranslation(hwnd(), text));
}

void MainWindow::Listen(const std::wstring& text, LanguageId language) {
  if (text.empty() || !IsIdle()) return;
  RunTask(
      new tasks::TaskListenText(application_window(), tasks::kTextGiven, text, language, false, 0));
}

void MainWindow::OnTaskShowWindow(HWND owner) {
  Show(owner);
  GetHistory().Navigate(kHistoryReset);
}

void MainWindow::OnTaskRequest(const TaskNotification& notification) {
  // One flag serves the appends to both the output and the back pane in OnTaskResult, so it is
  // reset once for each request, before any of its results are appended.
  headers_ = false;
  UpdateHeaderLinks(Panes(), nullptr, ResultRenderContext::Current());
  const auto* record = static_cast<const TranslationRecord*>(notification.data);
  TextUpdateScope guard;
  // Other messages leave the input pane as it is, so a task started from typed text does not write
  // over what the user is typing.
  if (record &&
      (notification.message == WM_TASK_MAIN_SINGLE || notification.message == WM_TASK_MAIN_MULTI))
    input_.SetText(record->text, record->source);
  output_.Clear();
  back_.Clear();
  ForgetResults();
}

// The message picks the pane and the way of painting. Back translations return from inside the
// switch, so they reach neither results_ nor the history; translations go on to the common part
// below.
void MainWindow::OnTaskResult(const TaskNotification& notification) {
  if (!notification.data || !IsWindow()) return;
  // The worker's record lives only for the call; the rendering trims its copy.
  TranslationRecord record = *static_cast<const TranslationRecord*>(notification.data);
  const ResultRenderContext context = ResultRenderContext::Current();
  const UINT message = notification.message;
  switch (message) {
    case WM_TASK_MAIN_SINGLE:
    case WM_TASK_TRANSLATE_SINGLE:
      // A failed rendering empties results_ inside ShowResult. The record is added after the
      // switch, so it is kept in that case too.
      ShowResult(&record, message == WM_TASK_MAIN_SINGLE);
      break;
    case WM_TASK_MAIN_MULTI:
    case WM_TASK_TRANSLATE_MULTI:
      AppendMultiServiceResult(record, output_, headers_, context);
      break;
    case WM_TASK_BACK_SINGLE: {
      TextUpdateScope guard;
      back_.SetText(record.translation, record.target);
      return;
    }
    case WM_TASK_BACK_MULTI:
      AppendMultiServiceResult(record, back_, headers_, context);
      return;
    default:
      return;
  }
  // Added before the size is tested below: when three services answer a quiet translation in turn,
  // the sizes are 1, 2 and 3, and only the first answer looks the text up. Errors are stored as
  // well but go no further.
  results_.push_back(record);
  if (record.IsError() || !GetOptions().enable_history) return;
  // Null when the report comes from another kind of task; then only a main message can put the
  // record into the history.
  const auto* task = dynamic_cast<const tasks::TaskTranslateInMainWindow*>(notification.task);
  const bool fromMainTask = message == WM_TASK_MAIN_SINGLE || message == WM_TASK_MAIN_MULTI;
  if (fromMainTask || (task && task->flag())) {
    GetHistory().Add(&record);
  } else if (results_.size() == 1) {
    // A quiet translation stays out of the history; the star tells whether
    // the text is there already.
    std::wstring text = record.text;
    tasks::TrimText(text);
    // Without an entry the star is still shown, in its off state.
    const HistoryEntry* entry = GetHistory().FindByText(text);
    ShowFavorite(entry && entry->favorite);
  }
}

void MainWindow::OnAutoBackTranslation(const TranslationRecord* record) {
  if (!record || !IsWindow()) return;
  TextUpdateScope guard;
  back_.SetText(record->translation, record->target);
}

void MainWindow::ShowResult(TranslationRecord* record, bool setSource) {
  if (!IsWindow()) return;
  // The qualifier selects the free function that paints the panes; the bare name would find this
  // member instead.
  if (!windows::ShowResult(Panes(), record, setSource, ResultRenderContext::Current())) {
    HideFavorite();
    ForgetResults();
  }
}

void MainWindow::ShowHistoryItem(HistoryEntry* entry) {
  // An entry handed by pointer may have left the history meanwhile.
  if (!entry || !IsWindow() || !GetHistory().FindPosition(entry)) return;
  windows::ShowHistoryItem(Panes(), *entry, ResultRenderContext::Current());
  ShowFavorite(entry->favorite);
}

void MainWindow::ShowFavorite(bool favorite) {
  // Both fields are stored before the test for the button, so the wanted state is known even while
  // the button does not exist.
  favoriteState_ = favorite;
  favoriteVisible_ = true;
  if (!favoriteExists_) return;
  favoriteButton_.SetIcon(LoadIconById(favorite ? IDI_FAVORITE_ON : IDI_FAVORITE_OFF, 16));
  toolTip_.AddTool(favoriteButton_.hwnd(),
                   GetLocalizedString(favorite ? IDS_REMOVE_FROM_FAVORITES : IDS_ADD_TO_FAVORITES),
                   true);
  FitSmallButtons(false);
}

void MainWindow::HideFavorite() {
  favoriteVisible_ = false;
  if (favoriteExists_) ::ShowWindow(favoriteButton_.hwnd(), SW_HIDE);
}

// An edit of the input makes the star and the stored results stale, whether or not a translation
// follows. An edit of the output can only start a back translation.
void MainWindow::OnPaneChanged(HWND control) {
  const Options& options = GetOptions();
  if (control == input_.hwnd()) {
    HideFavorite();
    ForgetResults();
    if (options.instant_translation && !input_.IsSuggestionsVisible()) {
      // Stops a task still at work on the older text; otherwise Translate would find the window
      // busy when the timer fires and only stop it. Setting the timer again restarts its
      // countdown, so keystrokes at 0, 400 and 800 ms lead to one translation at about 1800 ms.
      ClearBusy();
      SetTimer(kInstantTranslationTimer, kTranslationDelayMs);
    }
  } else if (control == output_.hwnd() && options.back_translation) {
    std::vector<controls::ButtonInfo*> checked;
    // With two or more services checked the output pane collects several answers, which are not
    // one text to translate back.
    if (servicesBar_.GetCheckedButtons(checked) <= 1 && IsIdle())
      SetTimer(kBackTranslationTimer, kTranslationDelayMs);
  }
}

void MainWindow::OnTimer(UINT_PTR id) {
  switch (id) {
    case kInstantTranslationTimer:
      // Window timers repeat until killed; this makes each one fire once per pause in typing.
      KillTimer(kInstantTranslationTimer);
      Translate(false);
      break;
    case kBackTranslationTimer:
      KillTimer(kBackTranslationTimer);
      BackTranslate();
      break;
    default:
      SetHandled(false);
      break;
  }
}

void MainWindow::UpdateButtons() {
  if (!IsWindow()) return;
  ServicesFactory& factory = GetServicesFactory();
  // The translate button follows the first active service alone and is greyed when there is none
  // or it cannot translate.
  const ServiceInfo* first = factory.GetActiveTranslationService();
  ::EnableWindow(translateButton_, first && first->HasCapability(kCapabilityTranslate));
  const bool listen = factory.GetListenService() != nullptr;
  const int icon = GetTextPlayer().IsPlaying() ? IDI_LISTEN_STOP : IDI_LISTEN;
  for (controls::IconButtonCtrl* button : {&listenInput_, &listenOutput_}) {
    ::EnableWindow(button->hwnd(), listen);
    button->SetIcon(LoadIconById(icon, 16));
  }
}

void MainWindow::UpdateTooltips(bool update) {
  if (!toolTip_.hwnd()) return;
  toolTip_.AddTool(newButton_.hwnd(), GetLocalizedString(IDS_MAIN_CLEAR_TIP), update);
  toolTip_.AddTool(translateButton_, GetLocalizedString(IDS_MAIN_TRANSLATE_TIP), update);
  toolTip_.AddTool(swapButton_.hwnd(), GetLocalizedString(IDS_MAIN_SWAP_TIP), update);
  toolTip_.AddTool(listenInput_.hwnd(), GetLocalizedString(IDS_MAIN_LISTEN_TIP), update);
  toolTip_.AddTool(listenOutput_.hwnd(), GetLocalizedString(IDS_MAIN_LISTEN_TIP), update);
  // Added only on the first pass: from then on ShowFavorite keeps this tip in step with the star,
  // and a refresh here could put the "add" text on an entry that is already a favorite.
  if (!update) toolTip_.AddTool(favoriteButton_.hwnd(), GetLocalizedString(IDS_ADD_TO_FAVORITES));
  const bool running = speech_ && speech_->IsRunning();
  SetSpeechTooltip(running ? GetLocalizedString(IDS_MAIN_SPEECH_OFF_TIP) : SpeechOnTooltip());
}

bool MainWindow::GetEditRequestText(WPARAM edit, std::wstring& text, LanguageId& language) const {
  // The value is the address of an edit object. It is compared with the window's own three before
  // it is passed on, so an address from elsewhere is turned down without being read.
  if (edit != reinterpret_cast<WPARAM>(&input_) && edit != reinterpret_cast<WPARAM>(&output_) &&
      edit != reinterpret_cast<WPARAM>(&back_))
    return false;
  return ReadEditRequestText(edit, text, language);
}

// Observers.

void MainWindow::OnServicesChanged(int kind) {
  // Playback stops for every kind of service change, even without a window; the rest concerns
  // translation services only.
  GetTextPlayer().Stop();
  if (kind != kTranslationServices || !IsWindow()) return;
  UpdateButtons();
  CheckActiveServices(servicesBar_, kTranslationServices);
  ::InvalidateRect(servicesBar_.hwnd(), nullptr, FALSE);
  FillLanguageCombos();
  UpdateHeaderLinks(Panes(), nullptr, ResultRenderContext::Current());
}

void MainWindow::OnEntryAdded(HistoryEntry* entry) {
  if (entry && IsWindow()) ShowFavorite(entry->favorite);
}

void MainWindow::OnEntryUpdated(HistoryEntry* entry) {
  if (entry && IsWindow()) ShowFavorite(entry->favorite);
}

// A null entry means that no entry is current: the navigation bar is still refreshed, but the star
// goes.
void MainWindow::OnCurrentEntryChanged(HistoryEntry* entry) {
  if (!IsWindow()) return;
  UpdateHistoryNavigationBar();
  if (entry)
    ShowFavorite(entry->favorite);
  else
    HideFavorite();
}

void MainWindow::OnFavoriteChanged(HistoryEntry* entry) {
  if (!entry || !IsWindow()) return;
  // The changed entry can be any one in the history, so the star follows it only when its text is
  // what the input pane holds, line breaks aside.
  const std::wstring text = InputText();
  if (EqualsIgnoringLineBreaks(text.c_str(), entry->text.c_str())) ShowFavorite(entry->favorite);
}

// The player calls from the worker or the audio thread: the buttons are
// brought up to date on the window's own thread.
void MainWindow::OnPlaybackStarted() {
  // The handle is read once, so the one tested is the one posted to. If the window is destroyed in
  // between, the post merely fails.
  if (HWND window = hwnd()) ::PostMessageW(window, kUpdateButtonsMessage, 0, 0);
}

void MainWindow::OnPlaybackStopped() {
  if (HWND window = hwnd()) ::PostMessageW(window, kUpdateButtonsMessage, 0, 0);
}

}  // namespace windows
