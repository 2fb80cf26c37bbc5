// The dictionary window: a search box with its look-up history and
// proposals, the target language, the page with one card per dictionary that
// answered, and along the bottom the strip of dictionary services that
// chooses which of them look words up. Look-ups run on the worker as the
// dictionary task; the application window relays its reports here.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/message_loop.h"
#include "app/windows/dictionary/dictionary_browser.h"
#include "app/windows/dictionary/dictionary_suggestions.h"
#include "app/windows/dictionary_page.h"
#include "app/worker/task_window_handler.h"
#include "foundation/locale/locale_observer.h"
#include "foundation/system/full_screen_toggle.h"
#include "platform/gui/dialog.h"
#include "resources/resource.h"
#include "services/history/dictionary_history.h"
#include "services/script/services_factory_observer.h"
#include "ui/controls/buttons_control.h"
#include "ui/controls/buttons_edit_control.h"
#include "ui/controls/languages_combo.h"
#include "ui/layout/layout_manager.h"
#include "ui/window/topmost_window.h"
#include "ui/window/window_base.h"

namespace windows {

// The window's texts in the language pack.
constexpr int kDictionaryWindowId = 5;
// The options page that the menu's "Options" opens.
constexpr WPARAM kDictionaryOptionsPage = 3;

// The search box's buttons.
enum DictionarySearchButton : int {
  kSearchSpacer = 0,
  kSearchBack = 1,
  kSearchForward = 2,
  kSearchLookup = 3,
  kSearchHistory = 4,
};

// Design sizes in pixels at 96 DPI.
constexpr int kDictionaryMargin = 2;
constexpr int kDictionaryPaneHeight = 24;
constexpr int kDictionaryMinWidth = 350;
constexpr int kDictionaryMinHeight = 100;

class DictionaryWindow : public WindowBase<wingui::Dialog>,
                         public TaskWindowHandler,
                         public layout::LayoutManager<DictionaryWindow>,
                         public services::ServicesFactoryObserver,
                         public common::LocaleObserver,
                         public common::MessageFilter,
                         public ui::TopmostWindow<DictionaryWindow> {
 public:
  DictionaryWindow();
  // Tests show the window on a page of their own.
  explicit DictionaryWindow(std::unique_ptr<DictionaryBrowser> browser);
  ~DictionaryWindow() override;

  // Task reports (UI thread, while the worker waits).
  void OnTaskShowWindow(HWND owner) override;
  void OnTaskRequest(const TaskNotification& notification) override;
  void OnTaskResult(const TaskNotification& notification) override;
  void OnTaskEnd() override;

  // Starts a look-up of the text, or cancels the one that runs.
  void Lookup(const std::wstring& text, bool addToHistory);
  void GoBack();
  void GoForward();

  // Placement and language into the settings; nothing without the window.
  void SaveState();
  // Refills the services pane and places it along the bottom.
  void UpdateServicesPane();
  void SetBrowserProgram(const std::wstring& path);
  // The pane is disabled while the worker is busy.
  void EnableServicesPane(bool enable);
  void UpdateHistoryButtons();
  // What a change of the settings asks of the window (the application
  // window's change codes).
  void OnOptionsChanged(WPARAM code);
  void ShowServicesPane(bool show);
  void ToggleFullScreen();

  void OnServicesChanged(int kind) override;
  void OnLocaleChanged() override;
  bool PreTranslateMessage(MSG& msg) override;
  void OnLayout() override;
  SIZE GetMinSize() override;

  std::wstring GetSearchText() const;
  controls::ButtonsEditControl& searchBox() { return search_; }
  controls::LanguagesComboSimple& languageCombo() { return combo_; }
  controls::ButtonsControl& servicesPane() { return pane_; }
  DictionaryHistory& history() { return history_; }
  DictionarySuggestionsProvider& suggestions() { return suggestions_; }
  const DictionaryPage& page() const { return page_; }
  DictionaryBrowser& browser() { return *browser_; }
  bool IsFullScreen() const { return fullScreen_.IsFullScreen(); }
  HWND menuButton() const { return GetItem(IDC_DICTIONARY_MENU); }
  int margin() const { return margin_; }
  int paneHeight() const { return paneHeight_; }

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnDestroy() override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  void OnShown() override;
  // Shows the menu and answers the chosen command, 0 for none; tests choose
  // instead of a user.
  virtual UINT TrackMenu(HMENU menu, int x, int y, UINT flags);

 private:
  void CreateSearchButtons();
  void SetLayoutRules();
  void OnCancel();
  void OnLanguageChanged();
  void ShowMenu();
  void OnMenuCommand(UINT command);
  void OnSearchButton(int id);
  void OnSearchKey(WPARAM key);
  void ShowAllSuggestions();
  void OnServicesChecked();
  void OnServiceClicked(const controls::ButtonInfo* button);
  void OnBrowserContextMenu(HWND target, POINT point);
  void OnBrowserLink(const wchar_t* url);
  bool IsInPage(HWND window) const;
  bool IsIdle() const;
  // This window's look-up holds the worker; a stale flag is cleared.
  bool IsLookupRunning();
  LanguageId SelectedLanguage();

  std::unique_ptr<DictionaryBrowser> browser_;
  DictionaryPage page_;
  controls::LanguagesComboSimple combo_;
  controls::ButtonsEditControl search_;
  controls::ButtonsControl pane_;
  DictionaryHistory history_;
  DictionarySuggestionsProvider suggestions_{history_};
  FullScreenToggle fullScreen_;
  HACCEL accelerators_ = nullptr;
  // The text the running look-up asked for, for its no-results line.
  std::wstring lookedUp_;
  // A page was begun for the running look-up and is not closed yet.
  bool pageOpen_ = false;
  bool observing_ = false;
  int margin_ = kDictionaryMargin;
  int paneHeight_ = kDictionaryPaneHeight;
};

}  // namespace windows
