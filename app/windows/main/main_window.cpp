/*
 * Builds the main translation window from a dialog template, routes its messages and takes it
 * apart again. OnInitDialog puts in the program's own controls, subclasses the three text panes,
 * restores the saved state and last of all registers for notices and message filtering; OnDestroy
 * saves the state while the panes still work and then releases everything. In between,
 * ProcessMessage hands messages from translation tasks, speech input, panes, splitters and bars to
 * their handlers, and RefreshForOptions repeats just the part of the setup that a changed option
 * touches.
 */
#include "app/windows/main/main_window.h"

#include "app/program_version.h"
#include "app/windows/program_observers.h"
#include "app/windows/service_bars.h"
#include "app/windows/text_update_guard.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/window_messages.h"
#include "platform/gui/mixin.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/providers/text_player.h"
#include "services/script/services_factory.h"
#include "ui/draw/dpi.h"
#include "ui/skin/skin.h"

namespace windows {
namespace {

// Sizes before DPI scaling; ComputeMetrics stores the scaled values in members.
constexpr int kBarHeight = 24;
constexpr int kGap = 2;
constexpr int kInset = 4;
constexpr COLORREF kBackPaneText = RGB(34, 34, 34);

HICON SmallIcon(int id) { return LoadIconById(id, 16); }

// The dialog holds plain stand-ins where the program's own controls go; each
// is replaced by a control with its id, rectangle, style and z-order.
template <class Control>
bool ReplaceStandIn(HWND dialog, int id, Control& control) {
  HWND standIn = ::GetDlgItem(dialog, id);
  if (!standIn) return false;
  const RECT rect = wingui::GetChildRect(standIn);
  const DWORD style = wingui::GetStyle(standIn);
  if constexpr (std::is_same_v<Control, controls::IconButtonCtrl>) {
    const DWORD keep = (style & (WS_VISIBLE | WS_TABSTOP | 0xF)) | BS_ICON;
    if (!control.Create(dialog, rect, static_cast<UINT>(id), WS_CHILD | keep)) return false;
  } else {
    if (!control.Create(dialog, rect, static_cast<UINT>(id))) return false;
  }
  ::SetWindowPos(control.hwnd(), standIn, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  ::DestroyWindow(standIn);
  return true;
}

}  // namespace

MainWindow::MainWindow() : WindowBase(IDD_MAIN_WINDOW), speech_(CreateRecognizerSpeechInput()) {}

MainWindow::~MainWindow() { Close(); }

void MainWindow::SetSpeechInputForTesting(std::unique_ptr<SpeechInput> speech) {
  // The old input is stopped before it is replaced, so it is not still running when it is
  // destroyed.
  if (speech_) speech_->Stop();
  speech_ = std::move(speech);
}

void MainWindow::ComputeMetrics() {
  barHeight_ = ui::ScaleForDpi(kBarHeight);
  gap_ = ui::ScaleForDpi(kGap);
  inset_ = ui::ScaleForDpi(kInset);
}

SIZE MainWindow::GetMinSize() { return ui::ScaleSizeForDpi(350, 100); }

MainResultPanes MainWindow::Panes() { return MainResultPanes{&input_, &output_, &back_, links_}; }

void MainWindow::ReplaceStandIns() {
  HWND self = hwnd();
  ReplaceStandIn(self, IDC_MAIN_MENU_BUTTON, menuButton_);
  ReplaceStandIn(self, IDC_MAIN_NEW, newButton_);
  ReplaceStandIn(self, IDC_MAIN_LANGUAGES_BUTTON, languagesButton_);
  ReplaceStandIn(self, IDC_MAIN_SWAP, swapButton_);
  ReplaceStandIn(self, IDC_MAIN_FAVORITE, favoriteButton_);
  ReplaceStandIn(self, IDC_MAIN_SPEECH, speechButton_);
  ReplaceStandIn(self, IDC_MAIN_LISTEN_INPUT, listenInput_);
  ReplaceStandIn(self, IDC_MAIN_LISTEN_OUTPUT, listenOutput_);
  ReplaceStandIn(self, IDC_MAIN_SPLITTER_INPUT, splitter1_);
  ReplaceStandIn(self, IDC_MAIN_SPLITTER_OUTPUT, splitter2_);
}

bool MainWindow::OnInitDialog(HWND, LPARAM) {
  TextUpdateScope guard;
  const Options& options = GetOptions();
  // Must come before the splitters are set up, since their minimum heights use gap_ and
  // barHeight_.
  ComputeMetrics();
  accelerators_ =
      ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_ACCELERATORS));
  links_ = GetItem(IDC_MAIN_LINKS);
  translateButton_ = GetItem(IDC_MAIN_TRANSLATE);
  // The splitters and icon buttons used below have no window until this has run.
  ReplaceStandIns();

  input_.SubclassWindow(GetItem(IDC_MAIN_INPUT));
  input_.EnableWordCompletion();
  input_.SetClearOnDrop(options.clear_on_drag_drop);
  input_.SetNotifyTyping(options.auto_cleanup_of_translation);
  output_.SubclassWindow(GetItem(IDC_MAIN_OUTPUT));
  output_.EnableWordCompletion();
  back_.SubclassWindow(GetItem(IDC_MAIN_BACK));
  back_.SetTextColor(kBackPaneText);
  // The small buttons float above the panes; a pane must not paint over them.
  for (controls::RichEditCtrl* pane : {&input_, &output_, &back_})
    wingui::ModifyStyle(pane->hwnd(), 0, WS_CLIPSIBLINGS);

  source_.Attach(GetItem(IDC_MAIN_SOURCE_LANGUAGE));
  target_.Attach(GetItem(IDC_MAIN_TARGET_LANGUAGE));
  splitter1_.SetPanes(input_.hwnd(), nullptr);
  // Before scaling, the second height is 7 * 2 + 2 * 24 = 62 pixels.
  splitter1_.SetMinHeights(0, 7 * gap_ + 2 * barHeight_);
  splitter2_.SetPanes(output_.hwnd(), back_.hwnd());

  ::SetWindowTextW(hwnd(), app::kProductName);
  SendMsg(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon(IDI_MAIN)));

  ApplyFont();
  RefreshServices();
  FillLanguageCombos();

  newButton_.SetIcon(SmallIcon(IDI_MAIN_NEW));
  languagesButton_.SetIcon(SmallIcon(IDI_MAIN_MENU));
  swapButton_.SetIcon(SmallIcon(IDI_SWAP_LANGUAGES));
  menuButton_.SetIcon(SmallIcon(IDI_MAIN_MENU));
  listenInput_.SetIcon(SmallIcon(IDI_LISTEN));
  listenOutput_.SetIcon(SmallIcon(IDI_LISTEN));
  speechButton_.SetIcon(SmallIcon(IDI_MICROPHONE));
  favoriteButton_.SetIcon(SmallIcon(IDI_FAVORITE_OFF));
  // Raised to the top of the z-order, because WS_CLIPSIBLINGS keeps a pane from painting only over
  // siblings that lie above it.
  for (HWND floating : {menuButton_.hwnd(), listenInput_.hwnd(), listenOutput_.hwnd(),
                        speechButton_.hwnd(), favoriteButton_.hwnd()})
    ::SetWindowPos(floating, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  ::ShowWindow(favoriteButton_.hwnd(), SW_HIDE);
  favoriteVisible_ = false;
  favoriteExists_ = favoriteButton_.IsWindow();

  skin::ApplySkin(hwnd());
  fullScreen_.SetWindow(hwnd());
  toolTip_.CreateToolTipWindow(hwnd());
  UpdateTooltips(false);

  ApplyPaneSwitches();
  ShowResult(nullptr, false);
  // Comes after the combos are filled and the panes are subclassed, so that the controls are ready
  // to take the saved values.
  RestoreState();
  UpdateHistoryNavigationBar();
  OnLocaleChanged();
  // Registration comes last, so notices and filtered messages do not reach a half-built window.
  FollowProgramNotices(this, observing_, true);
  AddMessageFilter(this);
  return true;
}

void MainWindow::OnCreated() { ::SetFocus(input_.hwnd()); }

void MainWindow::OnShown() {
  // A dialog shown for the first time after its creation can be left with an
  // unpainted caption; the frame is asked for again once it is on screen.
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void MainWindow::OnDestroy() {
  // Speech is stopped before the queued texts are freed, so that no further text is queued behind
  // them. Texts still waiting would otherwise be lost with the window, as their messages could no
  // longer be handled.
  StopSpeechInput(false);
  FreeQueuedSpeechTexts();
  KillTimer(kInstantTranslationTimer);
  KillTimer(kBackTranslationTimer);
  // Before the panes let go of their controls: it reads their texts.
  SaveState();
  if (fullScreen_.IsFullScreen()) fullScreen_.SetFullScreen(false);
  // The panes give up their controls here, before the dialog's child windows are destroyed.
  for (controls::RichEditCtrl* pane : {&input_, &output_, &back_}) pane->UnsubclassWindow();
  RemoveMessageFilter(this);
  FollowProgramNotices(this, observing_, false);
  skin::RemoveSkin(hwnd());
  Clear();
  toolTip_.DestroyOwnedWindow();
  level_.Destroy();
  // The object can outlive its window, so handles and flags that describe destroyed children are
  // reset.
  links_ = nullptr;
  translateButton_ = nullptr;
  favoriteExists_ = false;
  favoriteVisible_ = false;
  SetHandled(false);
}

void MainWindow::RefreshForOptions(WPARAM code) {
  // Without a window there is nothing to refresh: OnInitDialog reads the options afresh when it is
  // created.
  if (!IsWindow()) return;
  switch (code) {
    case kOptionsChangedLocale:
    case kOptionsChangedServices:
      RefreshServices();
      // The layout is set up again after the services are refreshed, and Relayout then applies it
      // to the window.
      SetupLayout();
      Relayout();
      break;
    case kOptionsChangedFont:
      ApplyFont();
      break;
    case kOptionsChangedLanguages:
    case kOptionsChangedLanguageList:
      FillLanguageCombos();
      UpdateTooltips(true);
      break;
    case kOptionsChangedHistory:
      UpdateHistoryNavigationBar();
      SetupLayout();
      Relayout();
      break;
    case kOptionsChangedAppearance:
      skin::ApplySkin(hwnd());
      // Runs after the skin has been applied again, so that the buttons' own colours are not
      // overwritten by it.
      ColorFloatingButtons();
      break;
    default:
      break;
  }
}

void MainWindow::ApplyFont() {
  if (!IsWindow()) return;
  const Options& options = GetOptions();
  for (controls::RichEditCtrl* pane : {&input_, &output_, &back_})
    pane->SetTextFont(options.font_name, options.text_size);
}

void MainWindow::FillLanguageCombos() {
  if (!IsWindow()) return;
  FillLanguagesCombo(source_, true, false, true);
  FillLanguagesCombo(target_, true, true, true);
}

void MainWindow::OnMeasureItem(UINT id, MEASUREITEMSTRUCT& item) {
  if (id != IDC_MAIN_SOURCE_LANGUAGE && id != IDC_MAIN_TARGET_LANGUAGE) {
    SetHandled(false);
    return;
  }
  // Scaled here and not taken from gap_, because a combo can ask for its item height while the
  // dialog is still being created, before ComputeMetrics has run.
  const int gap = ui::ScaleForDpi(kGap);
  int height = 13;
  HDC dc = ::GetDC(hwnd());
  if (dc) {
    HFONT font = reinterpret_cast<HFONT>(SendMsg(WM_GETFONT));
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    // The font's line height counts, but never less than 13. A font 16 high without extra leading
    // and a gap of 2 gives items of 16 + 4 = 20; one 11 high gives 13 + 4 = 17. The 13 also stands
    // when no device context is available.
    if (::GetTextMetricsW(dc, &metrics))
      height = std::max(13, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
    // The old font goes back in before the device context is released.
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(hwnd(), dc);
  }
  item.itemHeight = static_cast<UINT>(height + 2 * gap);
}

bool MainWindow::PreTranslateMessage(MSG& msg) {
  HWND window = hwnd();
  // Only messages for this window or its descendants are looked at; others are left to the rest of
  // the message loop.
  if (!window || (msg.hwnd != window && !::IsChild(window, msg.hwnd))) return false;
  // Accelerators go first, since IsDialogMessage would otherwise take keys such as Tab, Enter or
  // Esc for dialog navigation. A true result means that the message must not be dispatched again.
  if (accelerators_ && ::TranslateAcceleratorW(window, accelerators_, &msg)) return true;
  return ::IsDialogMessageW(window, &msg) != FALSE;
}

void MainWindow::OnLocaleChanged() {
  if (!IsWindow()) return;
  LocalizeDialog(hwnd(), kMainWindowLocaleId);
  SetTopmostMenuText(GetLocalizedString(IDS_MAIN_ALWAYS_ON_TOP));
  UpdateTooltips(true);
  if (favoriteExists_)
    toolTip_.AddTool(
        favoriteButton_.hwnd(),
        GetLocalizedString(favoriteState_ ? IDS_REMOVE_FROM_FAVORITES : IDS_ADD_TO_FAVORITES),
        true);
  UpdateButtons();
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

// Undoes one thing per call: an open suggestion list first, then full screen, and only then the
// window itself. The first pane with a visible list ends the call, so three presses can be needed
// to close the window.
void MainWindow::Escape() {
  for (controls::RichEditCtrl* pane : {&input_, &output_}) {
    if (pane->hwnd() && pane->IsSuggestionsVisible()) {
      pane->HideSuggestions();
      return;
    }
  }
  if (fullScreen_.IsFullScreen()) {
    fullScreen_.SetFullScreen(false);
    return;
  }
  Close();
}

void MainWindow::OnSysCommandMessage(WPARAM command, bool& handled) {
  const Options& options = GetOptions();
  handled = false;
  // The system uses the low four bits of the command for itself, so they are masked off: 0xF063
  // still matches SC_CLOSE, which is 0xF060.
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
      if (options.minimize_to_tray_on_minimize) {
        // With its hidden owner gone nothing stays on the taskbar.
        handled = true;
        Close();
      }
      break;
    case SC_CLOSE:
      // Closing is handled here in both cases, so the default processing does not send WM_CLOSE.
      // With the tray option it goes through Escape, so the first click in full screen only leaves
      // full screen.
      handled = true;
      if (options.minimize_to_tray_on_close)
        Escape();
      else
        PostToApplication(ID_TRAY_EXIT);
      break;
    default:
      break;
  }
}

bool MainWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // The topmost mixin comes first and can end the processing. The layout manager then sees the
  // message too, but its return value is not used, and the result is set back to 0 for the cases
  // below. A case that returns true ends there, while one that breaks passes the message on to the
  // base class.
  if (wingui::ChainMixins<ui::TopmostWindow<MainWindow>>(*this, msg, wparam, lparam, result))
    return true;
  LayoutManager::ProcessWindowMessage(hwnd(), msg, wparam, lparam, result);
  result = 0;
  switch (msg) {
    case WM_TASK_TRANSLATE_SINGLE:
    case WM_TASK_TRANSLATE_MULTI:
    case WM_TASK_BACK_SINGLE:
    case WM_TASK_BACK_MULTI:
      // The pointer in wparam is used during this call only; a null one is answered with 1.
      result = wparam ? HandleTaskNotification(this, hwnd(), application_window(),
                                               *reinterpret_cast<const TaskNotification*>(wparam))
                      : 1;
      return true;
    case WM_AUTO_BACK_TRANSLATION:
      OnAutoBackTranslation(reinterpret_cast<const TranslationRecord*>(wparam));
      return true;
    case kUpdateButtonsMessage:
      UpdateButtons();
      return true;
    case WM_SPEECH_LEVEL: {
      int volume = 0, noise = 0;
      DecodeSpeechLevels(wparam, lparam, volume, noise);
      level_.SetLevels(volume, noise);
      return true;
    }
    case WM_SPEECH_TEXT:
      OnSpeechText(wparam);
      return true;
    case WM_SPEECH_END:
      StopSpeechInput(true);
      return true;
    case WM_SPEECH_ERROR:
      OnSpeechError(wparam, lparam);
      return true;
    case WM_EDIT_TEXT_CHANGED:
      // Only an edit of the input makes the shown result out of date; changes in the other panes
      // are ignored.
      if (reinterpret_cast<HWND>(wparam) == input_.hwnd()) {
        ClearBusy();
        ShowResult(nullptr, false);
      }
      return true;
    case WM_EDIT_ESCAPE:
      Escape();
      return true;
    case WM_EDIT_PAINTED:
      OnEditPainted(reinterpret_cast<HWND>(wparam));
      return true;
    case WM_SPLITTER_DBLCLK:
      // A double click on the other splitter is reported as not handled and toggles nothing.
      if (reinterpret_cast<HWND>(wparam) != splitter1_.hwnd()) return false;
      TogglePane(kMiddlePane);
      result = 1;
      return true;
    case WM_SPLITTER_MOVING:
      if (reinterpret_cast<HWND>(wparam) == splitter1_.hwnd())
        OnInputSplitterMoving(static_cast<int>(lparam));
      FitSmallButtons(true);
      return true;
    // The layout is rebuilt once the drag ends; during the drag only the small buttons are fitted
    // again.
    case WM_SPLITTER_MOVED:
      SetupLayout();
      return true;
    case WM_SERVICES_CHECKED:
      OnServicesChecked();
      return true;
    case WM_SERVICE_CLICKED:
      if (reinterpret_cast<HWND>(wparam) == servicesBar_.hwnd())
        OnServiceClicked(reinterpret_cast<const controls::ButtonInfo*>(lparam));
      return true;
    case WM_BUTTON_CLICKED: {
      const auto* click = reinterpret_cast<const controls::ButtonClick*>(wparam);
      if (click && click->control == navigationBar_.hwnd())
        OnNavigationButton(click->button, click->mouseButton == controls::kMouseRight);
      return true;
    }
    // Holding a button has the same effect as a right click: both pass true to OnNavigationButton.
    case WM_BUTTON_HELD:
      if (reinterpret_cast<HWND>(wparam) == navigationBar_.hwnd())
        OnNavigationButton(reinterpret_cast<const controls::ButtonInfo*>(lparam), true);
      return true;
    case WM_SYSCOMMAND: {
      bool handled = false;
      OnSysCommandMessage(wparam, handled);
      // Commands that were not taken over, such as sizing or an ordinary minimize, go on to the
      // base class.
      if (handled) return true;
      break;
    }
    case WM_MOVE:
      // The level window is placed anew for the new position, and open suggestion lists are
      // closed.
      PlaceLevelWindow();
      for (controls::RichEditCtrl* pane : {&input_, &output_})
        if (pane->hwnd()) pane->HideSuggestions();
      break;
    // LOWORD and HIWORD give unsigned words; the cast to short keeps negative coordinates, so
    // 0xFFFF becomes -1 and not 65535.
    case WM_LBUTTONDBLCLK:
      OnBackgroundDoubleClick(
          POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
      return true;
    case WM_APPCOMMAND:
      // A command the window does not use falls through to the default processing, which can offer
      // it to others.
      if (OnAppCommand(lparam)) {
        result = TRUE;
        return true;
      }
      break;
    case WM_HELP:
      ShowFirstRunHelp();
      result = TRUE;
      return true;
    default:
      break;
  }
  return WindowBase::ProcessMessage(msg, wparam, lparam, result);
}

}  // namespace windows
