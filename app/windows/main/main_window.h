// The program's resizable translator window: the input pane on top, the row
// of language controls, the output pane, the optional back-translation pane
// and the strip of service buttons, with the link line and the history
// navigation buttons above. Typed text is translated a second after the user
// stops typing; results come back through the task reports. The application
// window owns the one object; closing the window leaves the object in place.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/message_loop.h"
#include "app/windows/main/main_speech_input.h"
#include "app/windows/main/main_window_menus.h"
#include "app/windows/result_rendering.h"
#include "app/windows/speech_level/speech_level_window.h"
#include "app/worker/task_window_handler.h"
#include "foundation/base/history_observer.h"
#include "foundation/locale/locale_observer.h"
#include "foundation/system/full_screen_toggle.h"
#include "platform/gui/dialog.h"
#include "services/providers/text_player_observer.h"
#include "services/script/services_factory_observer.h"
#include "services/script/translation_record.h"
#include "ui/controls/buttons_control.h"
#include "ui/controls/icon_button_ctrl.h"
#include "ui/controls/languages_combo.h"
#include "ui/controls/rich_edit_ctrl.h"
#include "ui/controls/simple_hsplitter_ctrl.h"
#include "ui/controls/tool_tip.h"
#include "ui/layout/layout_manager.h"
#include "ui/window/topmost_window.h"
#include "ui/window/window_base.h"

namespace windows {

// The language pack's entry for the dialog's texts.
constexpr int kMainWindowLocaleId = 1;

// Timers of the window.
constexpr UINT_PTR kInstantTranslationTimer = 1;
constexpr UINT_PTR kBackTranslationTimer = 2;
constexpr UINT kTranslationDelayMs = 1000;

// The bars made at run time.
constexpr UINT kMainServicesBarId = 1300;
constexpr UINT kMainNavigationBarId = 1301;
constexpr int kNavigationBack = 1;
constexpr int kNavigationForward = 2;

// Posted to itself when the text player starts or stops on another thread.
constexpr UINT kUpdateButtonsMessage = WM_APP + 0x101;

// The strips that the pane switches show and hide.
enum MainPane : int { kTopPane = 0, kMiddlePane = 1, kServicesPane = 2 };

class MainWindow : public WindowBase<wingui::Dialog>,
                   public TaskWindowHandler,
                   public layout::LayoutManager<MainWindow>,
                   public ui::TopmostWindow<MainWindow>,
                   public services::ServicesFactoryObserver,
                   public common::HistoryObserver,
                   public common::LocaleObserver,
                   public common::TextPlayerObserver,
                   public common::MessageFilter {
 public:
  MainWindow();
  ~MainWindow() override;

  using wingui::Dialog::hwnd;

  // What the application window and the options call.
  // Re-applies what a change code of WM_OPTIONS_CHANGED touches.
  void RefreshForOptions(WPARAM code);
  void ApplyFont();
  void RefreshServices();
  void FillLanguageCombos();
  void EnableButtonBars(bool enable);
  void UpdateHistoryNavigationBar();
  void SetupLayout();
  void SaveState();
  void RestoreState();
  void SetPaneVisible(int pane, bool visible);
  void SetBackTranslation(bool on, bool fromCommand = false);
  void UpdateTooltips(bool update);
  void UpdateButtons();
  // The program's help text in the input pane.
  void ShowFirstRunHelp();
  void ShowHistoryItem(HistoryEntry* entry);
  void ToggleSpeechInput();
  // False when no recognition was running and force was not set.
  bool StopSpeechInput(bool force);
  // The text of a rich-edit request from one of the panes: its selection,
  // else its whole text, trimmed, with the pane's language. False for an
  // edit that is none of this window's panes.
  bool GetEditRequestText(WPARAM edit, std::wstring& text, LanguageId& language) const;

  // Translation.
  void Translate(bool addToHistory);
  void BackTranslate();
  void Listen(const std::wstring& text, LanguageId language);
  LanguageId GetSpeechLanguageCode(std::wstring& code) const;

  // TaskWindowHandler.
  void OnTaskShowWindow(HWND owner) override;
  void OnTaskRequest(const TaskNotification& notification) override;
  void OnTaskResult(const TaskNotification& notification) override;

  // Observers.
  void OnServicesChanged(int kind) override;
  void OnEntryAdded(HistoryEntry* entry) override;
  void OnEntryUpdated(HistoryEntry* entry) override;
  void OnCurrentEntryChanged(HistoryEntry* entry) override;
  void OnFavoriteChanged(HistoryEntry* entry) override;
  void OnLocaleChanged() override;
  void OnPlaybackStarted() override;
  void OnPlaybackStopped() override;
  bool PreTranslateMessage(MSG& msg) override;

  // The layout manager's side; byHand when called while splitter 1 moves.
  void OnLayout() override { FitSmallButtons(false); }
  SIZE GetMinSize() override;

  // Test seams: the speech recognizer, the network test and the menus'
  // modal loop.
  void SetSpeechInputForTesting(std::unique_ptr<SpeechInput> speech);
  void SetNetworkTestForTesting(bool (*alive)()) { networkAlive_ = alive; }
  void SetMenuTrackerForTesting(MenuTracker tracker) { menuTracker_ = std::move(tracker); }

  // Read by the tests and the application window.
  controls::RichEditCtrl& inputPane() { return input_; }
  controls::RichEditCtrl& outputPane() { return output_; }
  controls::RichEditCtrl& backPane() { return back_; }
  controls::LanguagesComboControl& sourceCombo() { return source_; }
  controls::LanguagesComboControl& targetCombo() { return target_; }
  controls::ButtonsControl& servicesBar() { return servicesBar_; }
  controls::ButtonsControl& navigationBar() { return navigationBar_; }
  controls::SimpleHSplitterCtrl& inputSplitter() { return splitter1_; }
  controls::SimpleHSplitterCtrl& outputSplitter() { return splitter2_; }
  const SpeechLevelWindow& levelWindow() const { return level_; }
  const std::vector<TranslationRecord>& results() const { return results_; }
  bool favoriteVisible() const { return favoriteVisible_; }
  bool favoriteState() const { return favoriteState_; }
  bool fullScreen() const { return fullScreen_.IsFullScreen(); }
  HACCEL accelerators() const { return accelerators_; }
  const std::wstring& speechTooltip() const { return speechTooltip_; }
  int barHeight() const { return barHeight_; }
  int gap() const { return gap_; }
  int inset() const { return inset_; }
  MainWindowMenu& mainMenu() { return mainMenu_; }
  LanguagesMenu& languagesMenu() { return languagesMenu_; }
  HistoryNavigationMenu& historyMenu() { return historyMenu_; }

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnCreated() override;
  void OnShown() override;
  void OnDestroy() override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  LRESULT OnNotify(int id, NMHDR& header) override;
  void OnTimer(UINT_PTR id) override;
  void OnMeasureItem(UINT id, MEASUREITEMSTRUCT& item) override;
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  // Construction.
  void ComputeMetrics();
  void ReplaceStandIns();
  void CreateBars();
  void PlaceBars();
  void CreateNavigationButtons();
  MainResultPanes Panes();

  // Layout.
  void ApplyPaneSwitches();
  void ApplyTopPane();
  void ApplyMiddlePane();
  void ApplyServicesPane();
  void TogglePane(int pane);
  void Relayout();
  void FitSmallButtons(bool byHand);
  void ColorFloatingButtons();
  void OnInputSplitterMoving(int dy);
  void OnBackgroundDoubleClick(POINT client);
  void OnEditPainted(HWND pane);
  void PlaceLevelWindow();
  void OnSysCommandMessage(WPARAM command, bool& handled);

  // Translation and results.
  void OnPaneChanged(HWND control);
  void ShowResult(TranslationRecord* record, bool setSource);
  void ShowFavorite(bool favorite);
  void HideFavorite();
  void ForgetResults() { results_.clear(); }
  bool IsIdle() const;
  bool RunTask(tasks::Task* task) const;
  void OnAutoBackTranslation(const TranslationRecord* record);
  std::wstring InputText() const;

  // Speech.
  void OnSpeechText(WPARAM text);
  void OnSpeechError(WPARAM code, LPARAM detail);
  void SetSpeechTooltip(const std::wstring& text);
  std::wstring SpeechOnTooltip() const;
  void FreeQueuedSpeechTexts();

  // Commands.
  bool RunCommand(UINT code, UINT id, HWND control);
  bool RunOptionCommand(UINT id);
  void Escape();
  void SetLanguages(LanguageId from, LanguageId to);
  void SwapLanguages();
  void NewTranslation();
  void LookUp();
  void NavigateHistory(bool back);
  void ToggleFavoriteCommand();
  void ListenPane(controls::RichEditCtrl& pane, controls::LanguagesComboControl& combo);
  void CopyToInput();
  void SwitchService(UINT id);
  void LookUpWithDictionary(UINT id);
  void ShowHistoryMenuItem(UINT id);
  void OnLinkClick(const NMLINK& link);
  void OnServicesChecked();
  void OnServiceClicked(const controls::ButtonInfo* button);
  void OnNavigationButton(const controls::ButtonInfo* button, bool menu);
  void PostToApplication(UINT command) const;
  bool OnAppCommand(LPARAM lparam);

  controls::RichEditCtrl input_;
  controls::RichEditCtrl output_;
  controls::RichEditCtrl back_;
  controls::LanguagesComboControl source_;
  controls::LanguagesComboControl target_;
  controls::SimpleHSplitterCtrl splitter1_;
  controls::SimpleHSplitterCtrl splitter2_;
  controls::ButtonsControl servicesBar_;
  controls::ButtonsControl navigationBar_;
  controls::IconButtonCtrl menuButton_;
  controls::IconButtonCtrl newButton_;
  controls::IconButtonCtrl languagesButton_;
  controls::IconButtonCtrl swapButton_;
  controls::IconButtonCtrl favoriteButton_;
  controls::IconButtonCtrl speechButton_;
  controls::IconButtonCtrl listenInput_;
  controls::IconButtonCtrl listenOutput_;
  HWND links_ = nullptr;
  HWND translateButton_ = nullptr;

  bool favoriteExists_ = false;
  bool favoriteVisible_ = false;
  bool favoriteState_ = false;

  MainWindowMenu mainMenu_;
  LanguagesMenu languagesMenu_;
  HistoryNavigationMenu historyMenu_;
  MenuTracker menuTracker_;

  std::unique_ptr<SpeechInput> speech_;
  SpeechLevelWindow level_;
  std::wstring speechTooltip_;
  bool (*networkAlive_)() = nullptr;

  FullScreenToggle fullScreen_;
  controls::ToolTip toolTip_;
  HACCEL accelerators_ = nullptr;
  std::vector<TranslationRecord> results_;
  bool headers_ = false;
  bool observing_ = false;

  int barHeight_ = 0;
  int navigationWidth_ = 0;
  int gap_ = 0;
  int inset_ = 0;
};

}  // namespace windows
