/*
 * Runs the dictionary window: words typed, chosen or clicked become look-up tasks posted to the
 * application window, and the tasks' reports come back to fill the page. A look-up passes from
 * Lookup to OnTaskRequest, which opens the page, through OnTaskResult for the cards to OnTaskEnd;
 * pageOpen_ marks the span in which cards are accepted. The busy flag and the worker's idle state
 * together decide whether an action starts a look-up, stops one or does nothing. OnInitDialog
 * connects the controls, observers and message filter, and OnDestroy takes them apart again and
 * saves the settings.
 */
#include "app/windows/dictionary/dictionary_window.h"

#include <algorithm>

#include "app/tasks/dictionary_task.h"
#include "app/tasks/task_steps.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/dictionary/dictionary_menus.h"
#include "app/windows/dictionary_page_html.h"
#include "app/windows/popup/popup_requests.h"
#include "app/windows/service_bars.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/window_messages.h"
#include "services/script/services_factory.h"
#include "platform/gui/mixin.h"
#include "ui/draw/dpi.h"
#include "ui/skin/skin.h"
#include "ui/theme/color_theme.h"
#include "ui/window/window_placement.h"

namespace windows {
namespace {

constexpr int kIconSize = 16;
constexpr unsigned kTopmostStringId = 187;

HICON SmallIcon(int id) { return LoadIconById(id, kIconSize); }

layout::RulePtr Ratio(double ratio) { return std::make_unique<layout::LayoutRatioRule>(ratio); }

// Works on its own copy, because TrimText edits the string in place.
std::wstring Trimmed(std::wstring text) {
  tasks::TrimText(text);
  return text;
}

// Screen points of posted mouse positions; signed on multiple monitors.
POINT PointOf(LPARAM lparam) {
  // The cast to short restores the sign: a low word of 0xFF9C becomes x = -100, where the plain
  // word would give 65436.
  return POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

}  // namespace

DictionaryWindow::DictionaryWindow() : DictionaryWindow(std::make_unique<WebDictionaryBrowser>()) {}

// The page view is taken from the browser, so browser_ must be initialised before page_, an order
// that follows their declaration in the class. The browser must not be null, since page() is
// called on it here.
DictionaryWindow::DictionaryWindow(std::unique_ptr<DictionaryBrowser> browser)
    : WindowBase(IDD_DICTIONARY), browser_(std::move(browser)), page_(browser_->page()) {}

DictionaryWindow::~DictionaryWindow() {
  // The window goes while this object still handles its last messages.
  Close();
}

// Task reports.

void DictionaryWindow::OnTaskShowWindow(HWND owner) { Show(owner); }

// Prepares the page and the search box before the first result. A null record leaves the looked-up
// word empty; a task of another kind makes the cast null, and then nothing goes into the history.
void DictionaryWindow::OnTaskRequest(const TaskNotification& notification) {
  const auto* record = static_cast<const TranslationRecord*>(notification.data);
  const auto* task = dynamic_cast<const tasks::TaskDictionary*>(notification.task);
  search_.SetButtonIcon(kSearchLookup, SmallIcon(IDI_DICTIONARY_BUSY));
  lookedUp_ = record ? record->text : std::wstring();
  pageOpen_ = true;
  // The page loads while this thread dispatches; the window may go meanwhile.
  page_.Begin(GetDictionaryPageColors(*theme::GetColorTheme()));
  if (!IsWindow()) return;
  ::SetWindowTextW(search_.hwnd(), lookedUp_.c_str());
  ::SendMessageW(search_.hwnd(), EM_SETSEL, 0, -1);
  // Back, Forward and page links ask with addToHistory false, so moving among words adds no
  // entries.
  if (GetOptions().enable_history && task && task->addToHistory()) history_.Add(lookedUp_);
  UpdateHistoryButtons();
}

void DictionaryWindow::OnTaskResult(const TaskNotification& notification) {
  const auto* record = static_cast<const TranslationRecord*>(notification.data);
  // A card needs the page that OnTaskRequest opened, so a result that comes before it, after
  // OnTaskEnd or after the window has gone is dropped.
  if (!IsWindow() || !pageOpen_ || !record) return;
  const ServicesFactory& services = GetServicesFactory();
  const ServiceInfo* service = services.FindService(static_cast<ServiceId>(record->serviceId));
  if (!service) return;
  ServiceIdList active;
  // Tells the page whether just one dictionary is active. The count is of active services, not of
  // results received so far.
  const bool single = services.GetActiveServices(active, kDictionaryServices) == 1;
  page_.AddCard(MakeDictionaryCard(*service, *record), single);
}

void DictionaryWindow::OnTaskEnd() {
  if (!IsWindow()) return;
  search_.SetButtonIcon(kSearchLookup, SmallIcon(IDI_DICTIONARY_LOOKUP));
  // End is skipped when no request opened a page. Clearing pageOpen_ afterwards keeps a late
  // result from adding a card to a finished page.
  if (pageOpen_) page_.End(lookedUp_, GetNoResultsText());
  pageOpen_ = false;
  UpdateHistoryButtons();
}

// Look-ups.

bool DictionaryWindow::IsIdle() const {
  // Without an application window this is false, so no look-up starts: there would be nowhere to
  // post it.
  return application_window() && IsRequestWindowIdle(application_window());
}

LanguageId DictionaryWindow::SelectedLanguage() {
  const int index = combo_.GetCurSel();
  // 0 stands for no selection; Lookup and SaveState then keep the language already stored.
  return index < 0 ? 0 : combo_.GetId(index);
}

// Not a plain query: it also clears a busy flag that was left behind, so that the next action
// starts a look-up instead of stopping one that no longer exists.
bool DictionaryWindow::IsLookupRunning() {
  if (!IsBusy()) return false;
  // A task that found no text ends without its last report (the hot key on
  // the desktop opens the window so): with the worker idle nothing runs.
  if (IsIdle()) {
    ClearBusy();
    return false;
  }
  return true;
}

// Both starts and stops. With a look-up running it only stops that one and ignores the text, so a
// new word needs a second call. Otherwise it posts a task and returns; the page changes later,
// when the task reports through the OnTask methods.
void DictionaryWindow::Lookup(const std::wstring& text, bool addToHistory) {
  search_.HideSuggestions();
  if (IsLookupRunning()) {
    // The running task is told to stop at its next report.
    ClearBusy();
    return;
  }
  const std::wstring word = Trimmed(text);
  // Spaces alone trim to nothing and start no task. The worker may also be busy with a task of
  // another kind, and then the request is dropped, not queued.
  if (word.empty() || !IsIdle()) return;
  Options& options = GetOptions();
  // Stored first, because the task below takes its language from the option. Without a selection
  // the last stored language is used.
  if (const LanguageId language = SelectedLanguage()) options.language_dictionary = language;
  HWND requests = application_window();
  PostTaskTo(requests, std::make_unique<tasks::TaskDictionary>(
                           requests, tasks::kTextGiven, addToHistory, word, kLanguageAutoDetect,
                           options.language_dictionary));
}

void DictionaryWindow::GoBack() {
  // A step while a look-up runs only stops it: the cursor must not move
  // past a word that is never shown.
  if (IsLookupRunning()) return Lookup(std::wstring(), false);
  // Tested before the history cursor moves, because Lookup would refuse the word while the worker
  // is not idle and the cursor would be a step ahead of the page.
  if (!IsIdle()) return;
  std::wstring text;
  if (history_.Back(GetSearchText(), text)) Lookup(text, false);
  UpdateHistoryButtons();
}

void DictionaryWindow::GoForward() {
  // The same two guards as in GoBack, in the same order: a running look-up is stopped first, and
  // the cursor moves only when the worker is idle.
  if (IsLookupRunning()) return Lookup(std::wstring(), false);
  if (!IsIdle()) return;
  std::wstring text;
  if (history_.Forward(text)) Lookup(text, false);
  UpdateHistoryButtons();
}

std::wstring DictionaryWindow::GetSearchText() const {
  HWND box = search_.hwnd();
  if (!box) return std::wstring();
  const int length = ::GetWindowTextLengthW(box);
  // The reported length leaves out the terminator, so the buffer has one place more: for "word" it
  // holds 5 characters and the copy returns 4. Resizing to the returned count drops the terminator
  // and any surplus.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(::GetWindowTextW(box, text.data(), length + 1));
  return text;
}

// Creation and destruction.

bool DictionaryWindow::OnInitDialog(HWND focus, LPARAM param) {
  // Scaled at creation and kept, since OnLayout needs both sizes each time it runs.
  margin_ = ui::ScaleForDpi(kDictionaryMargin);
  paneHeight_ = ui::ScaleForDpi(kDictionaryPaneHeight);
  accelerators_ = ::LoadAcceleratorsW(::GetModuleHandleW(nullptr),
                                      MAKEINTRESOURCEW(IDR_DICTIONARY_ACCELERATORS));
  ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(SmallIcon(IDI_DICTIONARY_DEFAULT)));
  ::SendMessageW(menuButton(), BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(SmallIcon(IDI_DICTIONARY_MENU)));

  combo_.SetHandle(GetItem(IDC_DICTIONARY_LANGUAGE));
  FillLanguagesCombo(combo_, false, false, false);
  history_.Load();

  Options& options = GetOptions();
  fullScreen_.SetWindow(hwnd());
  // When the browser cannot be created the window still opens; OnLayout and SetBrowserProgram test
  // IsCreated for this case.
  if (browser_->Create(hwnd())) browser_->SetBrowserProgram(options.GetDefaultBrowserPath());
  UpdateServicesPane();

  skin::ApplySkin(hwnd());
  SetLayoutRules();
  ShowServicesPane(options.dictionary_show_services_pane);
  RestoreWindowPlacement(hwnd(), &options.dictionary_window_placement);
  // The languages have to be in the list before one can be selected, so this follows
  // FillLanguagesCombo.
  combo_.SelectId(options.language_dictionary);

  // The buttons belong to the subclassed box, and UpdateHistoryButtons does nothing until it is
  // attached, so the subclassing comes first.
  search_.SubclassWindow(GetItem(IDC_DICTIONARY_SEARCH));
  CreateSearchButtons();
  search_.SetSuggestionsProvider(&suggestions_);

  GetServicesFactory().AddObserver(this);
  GetLanguagePack().AddObserver(this);
  // Records that both observers were added, so OnDestroy removes them only in that case.
  observing_ = true;
  // Called directly to put in the first texts, without waiting for a change of language.
  OnLocaleChanged();
  AddMessageFilter(this);
  UpdateHistoryButtons();
  UpdateLayout();
  // False tells the dialog manager not to set the focus itself; OnShown gives it to the search
  // box.
  return false;
}

// Builds the button set anew from the history option, at creation and again when the option
// changes. With history off, the list is emptied and saved, which clears the stored words too, and
// only the look-up button remains.
void DictionaryWindow::CreateSearchButtons() {
  search_.RemoveAllButtons();
  Options& options = GetOptions();
  if (!options.enable_history) {
    history_.Clear();
    history_.Save();
    search_.InsertButton(kSearchLookup, SmallIcon(IDI_DICTIONARY_LOOKUP), controls::kButtonRight,
                         ui::ScaleForDpi(20));
    return;
  }
  search_.InsertButton(kSearchSpacer, nullptr, controls::kButtonLeft, ui::ScaleForDpi(2));
  search_.InsertButton(kSearchBack, SmallIcon(IDI_DICTIONARY_BACK), controls::kButtonLeft,
                       ui::ScaleForDpi(14));
  search_.InsertButton(kSearchForward, SmallIcon(IDI_DICTIONARY_FORWARD), controls::kButtonLeft,
                       ui::ScaleForDpi(14));
  // The buttons can be rebuilt in the middle of a look-up, so the icon follows the busy state.
  search_.InsertButton(kSearchLookup,
                       SmallIcon(IsBusy() ? IDI_DICTIONARY_BUSY : IDI_DICTIONARY_LOOKUP),
                       controls::kButtonRight, ui::ScaleForDpi(20));
  search_.InsertButton(kSearchHistory, SmallIcon(IDI_DICTIONARY_HISTORY), controls::kButtonRight,
                       ui::ScaleForDpi(20));
  // The spacer only takes up room and stays disabled. Back and Forward start disabled until
  // UpdateHistoryButtons finds a step they can take.
  search_.EnableButton(kSearchSpacer, false);
  search_.EnableButton(kSearchBack, false);
  search_.EnableButton(kSearchForward, false);
  UpdateHistoryButtons();
}

// The services pane and the page get no rule here; OnLayout works out their places from the search
// box and the client area.
void DictionaryWindow::SetLayoutRules() {
  Clear();
  AddControl(IDC_DICTIONARY_SEARCH, Ratio(0.0), Ratio(0.0), Ratio(1.0), nullptr);
  AddControl(IDC_DICTIONARY_MENU, nullptr, Ratio(0.0), Ratio(1.0), nullptr);
  AddControl(IDC_DICTIONARY_LANGUAGE, Ratio(0.0), Ratio(0.0), nullptr, nullptr);
}

void DictionaryWindow::OnDestroy() {
  // A look-up still running is told to stop; its reports find no window.
  ClearBusy();
  pageOpen_ = false;
  // Full screen is left before SaveState, which skips the placement while it is on; otherwise a
  // window closed from full screen would not have its placement stored.
  if (fullScreen_.IsFullScreen()) fullScreen_.SetFullScreen(false);
  // An empty history was saved when it was emptied, or must stay deleted at
  // exit; a file that could not be read is not overwritten by nothing.
  if (!history_.entries().empty()) history_.Save();
  search_.SetSuggestionsProvider(nullptr);
  RemoveMessageFilter(this);
  if (observing_) {
    GetServicesFactory().RemoveObserver(this);
    GetLanguagePack().RemoveObserver(this);
    observing_ = false;
  }
  browser_->Destroy();
  // SaveState reads the language from the combo, so it must run before the combo's handle is
  // dropped below.
  SaveState();
  skin::RemoveSkin(hwnd());
  Clear();
  combo_.SetHandle(nullptr);
}

void DictionaryWindow::OnShown() {
  if (search_.hwnd()) ::SetFocus(search_.hwnd());
}

void DictionaryWindow::SaveState() {
  if (!IsWindow()) return;
  Options& options = GetOptions();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (!fullScreen_.IsFullScreen() && SaveWindowPlacement(hwnd(), placement))
    options.dictionary_window_placement = placement;
  if (const LanguageId language = SelectedLanguage()) options.language_dictionary = language;
}

// The pane and the page.

void DictionaryWindow::UpdateServicesPane() {
  if (!IsWindow()) return;
  FillServiceButtons(pane_, hwnd(), kCapabilityDictionary);
  UpdateLayout();
}

void DictionaryWindow::ShowServicesPane(bool show) {
  // SW_SHOWNA shows the pane without activating it, so the focus stays where it was. The layout
  // comes second because OnLayout reads the pane's visible style to decide how much room it takes.
  if (pane_.hwnd()) ::ShowWindow(pane_.hwnd(), show ? SW_SHOWNA : SW_HIDE);
  UpdateLayout();
}

void DictionaryWindow::EnableServicesPane(bool enable) {
  if (!IsWindow()) return;
  if (pane_.hwnd()) ::EnableWindow(pane_.hwnd(), enable);
  UpdateHistoryButtons();
}

void DictionaryWindow::SetBrowserProgram(const std::wstring& path) {
  if (browser_->IsCreated()) browser_->SetBrowserProgram(path);
}

void DictionaryWindow::UpdateHistoryButtons() {
  // With history off the Back and Forward buttons do not exist, so there is nothing to enable.
  if (!IsWindow() || !GetOptions().enable_history || !search_.attached()) return;
  // Both buttons are disabled while the worker is busy, since a step could not start a look-up
  // then.
  const bool idle = IsIdle();
  search_.EnableButton(kSearchBack, idle && history_.CanGoBack(GetSearchText()));
  search_.EnableButton(kSearchForward, idle && history_.CanGoForward());
}

void DictionaryWindow::OnLayout() {
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  // Its own style: the window itself may not be shown yet.
  const bool paneShown =
      pane_.hwnd() && (::GetWindowLongW(pane_.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
  // The pane sits at the bottom and the page takes what is left above it. With a client height of
  // 400, a margin of 8 and a pane height of 24, the pane runs from 368 to 392 and the page ends at
  // 360. With the pane hidden its top is 392 as well, and the page ends at 384.
  const int paneBottom = client.bottom - margin_;
  const int paneTop = paneBottom - (paneShown ? paneHeight_ : 0);
  if (pane_.hwnd())
    ::MoveWindow(pane_.hwnd(), client.left + margin_, paneTop,
                 std::max(0, static_cast<int>(client.right) - 2 * margin_), paneBottom - paneTop,
                 FALSE);
  RECT search{};
  GetChildRect(IDC_DICTIONARY_SEARCH, search);
  RECT page{client.left + margin_, search.bottom + margin_, client.right - margin_,
            paneTop - margin_};
  // A very small window would turn the rectangle inside out: with a width of 10 and a margin of 8,
  // left is 8 and right is 2, so right is raised to 8 and the page is simply empty.
  if (page.bottom < page.top) page.bottom = page.top;
  if (page.right < page.left) page.right = page.left;
  if (browser_->IsCreated()) browser_->SetRect(page);
}

SIZE DictionaryWindow::GetMinSize() {
  return ui::ScaleSizeForDpi(kDictionaryMinWidth, kDictionaryMinHeight);
}

void DictionaryWindow::ToggleFullScreen() {
  fullScreen_.SetFullScreen(!fullScreen_.IsFullScreen());
}

// Settings and observers.

void DictionaryWindow::OnOptionsChanged(WPARAM code) {
  if (!IsWindow()) return;
  switch (code) {
    case kOptionsChangedHistory:
      CreateSearchButtons();
      break;
    case kOptionsChangedServices:
      UpdateServicesPane();
      break;
    case kOptionsChangedAppearance:
      skin::ApplySkin(hwnd());
      ::RedrawWindow(hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      break;
    case kOptionsChangedBrowser:
      SetBrowserProgram(GetOptions().GetDefaultBrowserPath());
      break;
    default:
      break;
  }
}

void DictionaryWindow::OnServicesChanged(int kind) {
  // The pane holds dictionary services, so a change among the translation services does not
  // concern it.
  if (kind == kTranslationServices || !IsWindow() || !pane_.hwnd()) return;
  // Only the check marks are brought up to date here; kOptionsChangedServices fills the pane with
  // buttons anew.
  CheckActiveServices(pane_, kDictionaryServices);
  ::InvalidateRect(pane_.hwnd(), nullptr, FALSE);
}

void DictionaryWindow::OnLocaleChanged() {
  if (!IsWindow()) return;
  LocalizeDialog(hwnd(), kDictionaryWindowId);
  std::wstring topmost;
  GetLanguagePack().FindString(kTopmostStringId, topmost);
  SetTopmostMenuText(topmost);
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Commands and messages.

void DictionaryWindow::OnCancel() {
  // Cancelling in full screen only returns to the normal window; a second cancel closes it.
  if (fullScreen_.IsFullScreen())
    fullScreen_.SetFullScreen(false);
  else
    Close();
}

void DictionaryWindow::OnLanguageChanged() {
  const LanguageId language = SelectedLanguage();
  // The comparison must come before Lookup, which overwrites the stored language. Choosing the
  // same language again starts nothing.
  if (language && language != GetOptions().language_dictionary) Lookup(GetSearchText(), true);
}

// TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, and
// TPM_NONOTIFY keeps the menu from notifying the window. Callers must therefore act on the result
// themselves.
UINT DictionaryWindow::TrackMenu(HMENU menu, int x, int y, UINT flags) {
  return static_cast<UINT>(
      ::TrackPopupMenu(menu, flags | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, hwnd(), nullptr));
}

void DictionaryWindow::ShowMenu() {
  DictionaryMenu menu;
  if (!menu.Fill(GetOptions())) return;
  RECT button{};
  ::GetWindowRect(menuButton(), &button);
  // The menu's top right corner meets the button's bottom right corner, so it hangs below and
  // extends to the left. A dismissed menu gives 0, which OnMenuCommand ignores.
  OnMenuCommand(TrackMenu(menu.popup(), button.right, button.bottom,
                          TPM_RIGHTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON));
}

void DictionaryWindow::OnMenuCommand(UINT command) {
  Options& options = GetOptions();
  switch (command) {
    case kDictionaryClearHistory:
      history_.Clear();
      // Saved at once, because OnDestroy does not save an empty history; without this the old
      // words would come back from the file.
      history_.Save();
      UpdateHistoryButtons();
      break;
    case kDictionaryShowServicesPane:
      options.dictionary_show_services_pane = !options.dictionary_show_services_pane;
      ShowServicesPane(options.dictionary_show_services_pane);
      break;
    case kDictionaryExactSearch:
      // Only the option changes; the word on the page is not looked up again.
      options.dictionary_exact_search = !options.dictionary_exact_search;
      break;
    case kDictionaryOptions:
      if (application_window())
        ::SendMessageW(application_window(), WM_SHOW_OPTIONS, kDictionaryOptionsPage, 0);
      break;
    default:
      break;
  }
}

void DictionaryWindow::OnCommand(UINT code, UINT id, HWND control) {
  switch (id) {
    case IDCANCEL:
      OnCancel();
      break;
    case IDC_DICTIONARY_LANGUAGE:
      if (code == CBN_SELCHANGE) OnLanguageChanged();
      break;
    case IDC_DICTIONARY_MENU:
      if (code == BN_CLICKED) ShowMenu();
      break;
    case ID_DICTIONARY_BACK:
      GoBack();
      break;
    case ID_DICTIONARY_FORWARD:
      GoForward();
      break;
    case ID_DICTIONARY_SERVICES_PANE:
      // Goes through the menu's own command, so the stored option flips together with the pane.
      OnMenuCommand(kDictionaryShowServicesPane);
      break;
    case ID_DICTIONARY_FULL_SCREEN:
      ToggleFullScreen();
      break;
    default:
      // Marks other commands as not handled, so they are not swallowed here.
      SetHandled(false);
      break;
  }
}

void DictionaryWindow::ShowAllSuggestions() {
  // The flag must be set before the list is shown: BeginRequest copies it into the snapshot and
  // clears it, so it holds for one request.
  suggestions_.SetShowAll();
  search_.ShowSuggestions(false);
}

void DictionaryWindow::OnSearchButton(int id) {
  switch (id) {
    case kSearchBack:
      GoBack();
      break;
    case kSearchForward:
      GoForward();
      break;
    case kSearchLookup:
      Lookup(GetSearchText(), true);
      break;
    case kSearchHistory:
      // The button works as a switch: a click while the list is open closes it.
      if (search_.IsSuggestionsVisible())
        search_.HideSuggestions();
      else
        ShowAllSuggestions();
      break;
    default:
      break;
  }
}

void DictionaryWindow::OnSearchKey(WPARAM key) {
  switch (key) {
    case VK_DOWN:
      ShowAllSuggestions();
      break;
    case VK_RETURN:
      Lookup(GetSearchText(), true);
      break;
    case VK_ESCAPE:
      // Posted: the box is still inside its own key handling.
      ::PostMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      break;
    default:
      break;
  }
}

void DictionaryWindow::OnServicesChecked() {
  // A click that leaves one dictionary active looks the word up with it; a
  // right click that adds one to the others only stores the list.
  if (StoreCheckedServices(pane_, kDictionaryServices) == 1) Lookup(GetSearchText(), true);
}

void DictionaryWindow::OnServiceClicked(const controls::ButtonInfo* button) {
  if (!button) return;
  OpenServiceWebPage(GetSearchText(), static_cast<ServiceId>(button->id), kLanguageAutoDetect,
                     SelectedLanguage(), true);
}

void DictionaryWindow::OnBrowserContextMenu(HWND target, POINT point) {
  std::wstring selection;
  browser_->GetSelectedText(selection);
  // A selection of nothing but spaces counts as none, so the items that need text are greyed.
  selection = Trimmed(selection);
  DictionaryBrowserMenu menu;
  if (!menu.Fill(!selection.empty())) return;
  const UINT command = TrackMenu(menu.popup(), point.x, point.y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
  HWND requests = application_window();
  switch (command) {
    case 0:
      break;
    case kBrowserTranslate:
      // The menu runs its own message loop and a task may start or end meanwhile, so the worker is
      // tested after the choice, not before the menu opens.
      if (requests && IsIdle())
        PostTaskTo(requests, std::make_unique<tasks::TaskShowMainWindow>(
                                 requests, tasks::kTextGiven, selection, 0));
      break;
    case kBrowserSearch:
      Lookup(selection, true);
      break;
    case kBrowserListen:
      // A click while the player speaks only stops it.
      if (StopReadingAloud() || !requests || !IsIdle()) break;
      PostTaskTo(requests, std::make_unique<tasks::TaskListenText>(
                               requests, tasks::kTextGiven, selection, kLanguageAutoDetect, false));
      break;
    default:
      // Select All, Copy and Print arrive here. Their ids are the browser's own, so they are sent
      // on to it as WM_COMMAND. The target may have been destroyed while the menu was open, hence
      // the IsWindow test.
      if (target && ::IsWindow(target))
        ::SendMessageW(target, WM_COMMAND, MAKEWPARAM(command, 0), 0);
      break;
  }
}

void DictionaryWindow::OnBrowserLink(const wchar_t* url) {
  std::wstring target;
  // A link without an internal target is ignored, and both the page and the history stay as they
  // are.
  if (!url || !controls::GetInternalLinkTarget(url, target)) return;
  Lookup(target, false);
  history_.Trim();
  UpdateHistoryButtons();
}

bool DictionaryWindow::IsInPage(HWND window) const {
  HWND page = browser_->GetBrowserWindow();
  // IsChild is false for the window itself, so the equality test is needed too.
  return page && window && (window == page || ::IsChild(page, window));
}

// Offers a message to its possible takers in a fixed order: the Tab steps, the page, the
// suggestion list and page for the wheel, the accelerators and last the dialog manager. True means
// that the message is used up and must not be dispatched again. Messages for windows outside this
// one are left alone.
bool DictionaryWindow::PreTranslateMessage(MSG& msg) {
  if (!IsWindow()) return false;
  HWND self = hwnd();
  if (msg.hwnd != self && !::IsChild(self, msg.hwnd)) return false;
  const bool inSearch = msg.hwnd == search_.hwnd();
  const bool inPage = IsInPage(msg.hwnd);
  const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;

  // Tab leads from the search box into the page and from the page to the language list. Without a
  // page window, or from another control, it falls to the dialog manager below. An open suggestion
  // list keeps Tab for itself.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
    if (inSearch && !search_.IsSuggestionsVisible()) {
      if (HWND page = browser_->GetBrowserWindow()) {
        ::SetFocus(page);
        return true;
      }
    } else if (inPage) {
      ::SetFocus(combo_.handle());
      return true;
    }
  }
  // Asked before the window's accelerators, so a key that both know goes to the page while the
  // page has the focus.
  if (inPage && key && browser_->TranslateAccelerator(msg)) return true;
  if (msg.message == WM_MOUSEWHEEL) {
    // An open suggestion list gets the wheel first, then the page, even when the focus is
    // elsewhere. A wheel message already bound for the page is not sent again, but goes on through
    // the steps below.
    if (search_.ForwardToSuggestions(msg.message, msg.wParam, msg.lParam)) return true;
    HWND page = browser_->GetBrowserWindow();
    if (page && !inPage) {
      ::SendMessageW(page, msg.message, msg.wParam, msg.lParam);
      return true;
    }
  }
  if (accelerators_ && ::TranslateAcceleratorW(self, accelerators_, &msg)) return true;
  // The box handles Enter and Escape itself (a proposal, a look-up, closing
  // the list), and Tab while its list is open; the dialog manager would take
  // them for its default and cancel buttons and for moving the focus.
  if (inSearch && key &&
      (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE ||
       (msg.wParam == VK_TAB && search_.IsSuggestionsVisible())))
    return false;
  return ::IsDialogMessageW(self, &msg) != FALSE;
}

bool DictionaryWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // The mixins see each message first; what they take does not reach the cases below.
  if (wingui::ChainMixins<ui::TopmostWindow<DictionaryWindow>,
                          layout::LayoutManager<DictionaryWindow>>(*this, msg, wparam, lparam,
                                                                   result))
    return true;
  switch (msg) {
    case WM_EDIT_BUTTON:
      // The button comes in wparam here but in lparam for WM_SERVICE_CLICKED, where
      // OnServiceClicked tests for null itself.
      if (wparam) OnSearchButton(reinterpret_cast<const controls::ButtonInfo*>(wparam)->id);
      result = 0;
      return true;
    case WM_EDIT_KEY:
      OnSearchKey(wparam);
      result = 0;
      return true;
    case WM_EDIT_TEXT_REPLACED:
      // A replaced text is looked up at once, without waiting for Enter.
      Lookup(GetSearchText(), true);
      result = 0;
      return true;
    case WM_SERVICES_CHECKED:
      OnServicesChecked();
      result = 0;
      return true;
    case WM_SERVICE_CLICKED:
      OnServiceClicked(reinterpret_cast<const controls::ButtonInfo*>(lparam));
      result = 0;
      return true;
    case WM_BROWSER_CONTEXTMENU:
      OnBrowserContextMenu(reinterpret_cast<HWND>(wparam), PointOf(lparam));
      result = 0;
      return true;
    case WM_BROWSER_LINK:
      OnBrowserLink(reinterpret_cast<const wchar_t*>(wparam));
      result = 0;
      return true;
    case WM_MOVE:
      // An open list is closed when the window moves. The case breaks instead of returning, so the
      // base class still gets the message.
      search_.HideSuggestions();
      break;
    default:
      break;
  }
  return WindowBase::ProcessMessage(msg, wparam, lparam, result);
}

}  // namespace windows
