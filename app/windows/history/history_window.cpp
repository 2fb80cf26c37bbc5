/*
 * Runs the history dialog: the filter box and the favourites switch decide what the tree lists,
 * and clicks, keys and menu choices become calls on the history or tasks for the application
 * window. A command that changes the history does not touch the tree itself; the rows follow
 * through the observer notices. Rows hold bare entry addresses, so handlers check them with
 * LiveEntry or FindPosition before following them. The ready_ flag gates filling and the history
 * notices: it goes on late in OnInitDialog and off in OnDestroy, and is off for a moment while the
 * filter is cleared.
 */
#include "app/windows/history/history_window.h"

#include <algorithm>
#include <memory>

#include "app/capture/clipboard.h"
#include "app/tasks/task_steps.h"
#include "app/tasks/text_tasks.h"
#include "app/windows/history/history_menu.h"
#include "app/windows/history/history_texts.h"
#include "app/tasks/history_item_task.h"
#include "app/windows/popup/popup_requests.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/text/string_util.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/providers/history_export.h"
#include "services/script/request_text.h"
#include "services/script/services_factory.h"
#include "ui/draw/dpi.h"
#include "ui/skin/skin.h"
#include "ui/theme/ui_fonts.h"
#include "ui/window/window_placement.h"

namespace windows {
namespace {

constexpr int kLocaleWindow = 3;
constexpr unsigned kAlwaysOnTopString = 187;
constexpr int kClearFilterButtonWidth = 20;
// Carries the entry whose icon was clicked.
constexpr UINT kToggleFavoriteMessage = WM_APP + 1;

// Gives the text back unchanged when the conversion fails, so the filter still applies as typed.
std::wstring LowerCase(const std::wstring& text) {
  std::wstring lower;
  return ToLowerInvariant(text, lower) ? lower : text;
}

// The pack's text or the program's; empty leaves the mix-in's default.
std::wstring AlwaysOnTopText() {
  std::wstring text = GetLocalizedString(kAlwaysOnTopString);
  // A result that is just the string's own number, "187", counts as no text.
  return text == std::to_wstring(kAlwaysOnTopString) ? std::wstring() : text;
}

std::wstring ServiceName(ServiceId id) {
  std::wstring name;
  // A service without a name leaves the tooltip starting with "[ > ".
  return GetServicesFactory().GetServiceName(id, name) ? name : std::wstring();
}

std::unique_ptr<layout::LayoutRatioRule> Ratio(double ratio) {
  return std::make_unique<layout::LayoutRatioRule>(ratio);
}

}  // namespace

HistoryWindow::HistoryWindow() : WindowBase(IDD_HISTORY) {}

HistoryWindow::~HistoryWindow() {
  // The window goes with its owner, and its handlers must still be ours then.
  Close();
}

SIZE HistoryWindow::GetMinSize() { return ui::ScaleSizeForDpi(350, 100); }

// The order matters: the icons are built before the tree takes them, the stored filter and switch
// go in while ready_ is off, and the observers are added last, when the window can handle their
// notices.
bool HistoryWindow::OnInitDialog(HWND, LPARAM) {
  const int iconSize = ui::ScaleForDpi(16);
  icons_.Build({{kFavoriteEntryImageId, LoadIconById(IDI_FAVORITE_ON, iconSize)},
                {kPlainEntryImageId, LoadIconById(IDI_FAVORITE_OFF, iconSize)}});
  HWND tree = GetItem(IDC_HISTORY_TREE);
  tree_.Attach(tree, &icons_);
  TreeView_SetImageList(tree, icons_.GetHandle(), TVSIL_NORMAL);
  ::SendMessageW(tree, WM_SETFONT, reinterpret_cast<WPARAM>(theme::GetUiFont()), FALSE);
  ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadIconById(IDI_HISTORY, iconSize)));
  ::SendDlgItemMessageW(hwnd(), IDC_HISTORY_FAVORITES, BM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(LoadIconById(IDI_FAVORITE_ON, iconSize)));

  // Called directly, as the window does not observe the language pack yet.
  OnLocaleChanged();
  skin::ApplySkin(hwnd());
  filterBox_.SubclassWindow(GetItem(IDC_HISTORY_FILTER));
  filterBox_.InsertButton(IDC_HISTORY_FILTER, LoadIconById(IDI_POPUP_CLOSE, iconSize),
                          controls::kButtonRight, ui::ScaleForDpi(kClearFilterButtonWidth));
  AddLayoutRules();

  const Options& options = GetOptions();
  // Setting the text raises EN_CHANGE, and the FillTree it leads to returns at once because ready_
  // is still off. The tree is then filled once below, with the filter and the switch both in
  // place.
  wingui::SetText(GetItem(IDC_HISTORY_FILTER), options.history_filter);
  ::CheckDlgButton(hwnd(), IDC_HISTORY_FAVORITES,
                   options.history_filter_favorites ? BST_CHECKED : BST_UNCHECKED);
  ready_ = true;
  FillTree();
  RestoreWindowPlacement(hwnd(), &options.history_window_placement);
  ::EnableWindow(GetItem(IDC_HISTORY_SAVE_AS), !ListExportPlugins().empty());

  GetHistory().AddObserver(this);
  GetLanguagePack().AddObserver(this);
  // Tells OnDestroy that there are observers to remove.
  observing_ = true;
  AddMessageFilter(this);
  return true;
}

void HistoryWindow::AddLayoutRules() {
  AddControl(IDC_HISTORY_FILTER, Ratio(0.0), Ratio(0.0), Ratio(1.0), nullptr);
  AddControl(IDC_HISTORY_TREE, Ratio(0.0), Ratio(0.0), Ratio(1.0), Ratio(1.0));
  for (int id : {IDC_HISTORY_CLEAR, IDC_HISTORY_SAVE_AS, IDC_HISTORY_FAVORITES})
    AddControl(id, Ratio(0.0), nullptr, nullptr, Ratio(1.0));
  AddControl(IDOK, nullptr, nullptr, Ratio(1.0), Ratio(1.0));
}

// Undoes OnInitDialog while the controls still exist; the filter box gives up its subclass before
// the skin is removed, the reverse of how they were put on.
void HistoryWindow::OnDestroy() {
  filterBox_.UnsubclassWindow();
  // The tree only borrows the image list, so it lets go of it before icons_ destroys it.
  TreeView_SetImageList(GetItem(IDC_HISTORY_TREE), nullptr, TVSIL_NORMAL);
  icons_.Destroy();
  RemoveMessageFilter(this);
  if (observing_) {
    GetHistory().RemoveObserver(this);
    GetLanguagePack().RemoveObserver(this);
    observing_ = false;
  }
  // Reads the filter, the switch and the placement from the live window, so it cannot wait until
  // the window is gone.
  SaveState();
  // From here on a late history notice or a call of FillTree does nothing.
  ready_ = false;
  LayoutManager<HistoryWindow>::Clear();
  skin::RemoveSkin(hwnd());
  tree_.Attach(nullptr, nullptr);
}

void HistoryWindow::SaveState() {
  // Without a window there is nothing to read, and the options keep the values stored last.
  if (!IsWindow()) return;
  Options& options = GetOptions();
  options.history_filter = wingui::GetText(GetItem(IDC_HISTORY_FILTER));
  options.history_filter_favorites = ::IsDlgButtonChecked(hwnd(), IDC_HISTORY_FAVORITES) != 0;
  WINDOWPLACEMENT placement{};
  // The stored placement is replaced only when the current one could be read.
  if (SaveWindowPlacement(hwnd(), placement)) options.history_window_placement = placement;
}

// Runs at opening, where an empty list disables "Save as...", and again for each export.
std::vector<std::wstring> HistoryWindow::ListExportPlugins() const {
  std::vector<std::wstring> paths;
  if (pluginFolder_.empty())
    LoadHistoryExportScripts(paths);
  else
    LoadHistoryExportScriptsFrom(pluginFolder_, paths);
  return paths;
}

void HistoryWindow::FillTree() {
  if (!ready_ || !tree_.hwnd()) return;
  // Lower-cased here because EntryMatchesFilter folds only the history's side of the comparison.
  const std::wstring filter = LowerCase(wingui::GetText(GetItem(IDC_HISTORY_FILTER)));
  const bool favoritesOnly = ::IsDlgButtonChecked(hwnd(), IDC_HISTORY_FAVORITES) != 0;
  tree_.Fill(GetHistory(), filter, favoritesOnly, GetOptions().expand_history_items);
}

// History notices.

void HistoryWindow::OnEntryAdded(HistoryEntry* entry) {
  if (!ready_ || !entry) return;
  const std::wstring filter = LowerCase(wingui::GetText(GetItem(IDC_HISTORY_FILTER)));
  const bool favoritesOnly = ::IsDlgButtonChecked(hwnd(), IDC_HISTORY_FAVORITES) != 0;
  // The same two tests as in HistoryTree::Fill, so a new entry gets a row only if a refill would
  // list it too. It is not selected here; OnCurrentEntryChanged does that.
  if ((favoritesOnly && !entry->favorite) || !EntryMatchesFilter(*entry, filter)) return;
  tree_.AddEntry(*entry, GetOptions().expand_history_items);
}

void HistoryWindow::OnEntryRemoved(HistoryEntry* entry) {
  // An entry that the filter hides has no row, and then nothing happens.
  if (ready_) tree_.RemoveEntry(entry);
}

// A full refill, since the change may decide whether the entry passes the filter, and its result
// rows point into the entry's results. The refill leaves the last listed row selected.
void HistoryWindow::OnEntryUpdated(HistoryEntry*) { FillTree(); }

void HistoryWindow::OnHistoryCleared() {
  if (ready_) tree_.Clear();
}

void HistoryWindow::OnCurrentEntryChanged(HistoryEntry* entry) {
  // A current entry that is filtered out clears the selection rather than leaving it on another
  // row.
  if (ready_) tree_.SelectEntry(entry);
}

void HistoryWindow::OnFavoriteChanged(HistoryEntry* entry) {
  if (!ready_) return;
  // With the switch on, the entry has to leave the list or take its place by age, which needs a
  // refill. With it off a new icon is enough, and the selection and the expanded rows stay as they
  // are.
  if (::IsDlgButtonChecked(hwnd(), IDC_HISTORY_FAVORITES))
    FillTree();
  else
    tree_.UpdateEntryIcon(entry);
}

void HistoryWindow::OnLocaleChanged() {
  if (!IsWindow()) return;
  LocalizeDialog(hwnd(), kLocaleWindow);
  SetTopmostMenuText(AlwaysOnTopText());
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

// Gives the dialog its keyboard handling, such as Tab, Enter and Escape, for messages to this
// window or its children only. True means that IsDialogMessageW has already processed the message,
// so it must not be dispatched again.
bool HistoryWindow::PreTranslateMessage(MSG& msg) {
  if (!IsWindow() || !msg.hwnd) return false;
  if (msg.hwnd != hwnd() && !::IsChild(hwnd(), msg.hwnd)) return false;
  return ::IsDialogMessageW(hwnd(), &msg) != FALSE;
}

// Commands.

void HistoryWindow::OnCommand(UINT code, UINT id, HWND) {
  switch (id) {
    case IDOK:
    // Escape and the title bar's close button arrive as IDCANCEL, so these ways out save the
    // history too.
    case IDCANCEL:
      GetHistory().Save();
      Close();
      break;
    case IDC_HISTORY_CLEAR:
      // The rows go when OnHistoryCleared comes back, not here.
      GetHistory().Clear(true);
      break;
    case IDC_HISTORY_SAVE_AS:
      SaveAs();
      break;
    case IDC_HISTORY_FILTER:
      // Other notices of the edit box, such as a change of focus, do not refill the tree.
      if (code == EN_CHANGE) FillTree();
      break;
    case IDC_HISTORY_FAVORITES:
      if (code == BN_CLICKED) FillTree();
      break;
    case ID_HISTORY_OPEN:
    case ID_HISTORY_COPY_TEXT:
    case ID_HISTORY_COPY_TRANSLATION:
    case ID_HISTORY_DELETE:
    case ID_HISTORY_LISTEN:
      OnMenuCommand(id);
      break;
    default:
      SetHandled(false);
      break;
  }
}

HistoryEntry* HistoryWindow::LiveEntry(HTREEITEM item) const {
  // For a result row this is its parent's entry. The address is looked up in the history before
  // anything reads through it.
  HistoryEntry* entry = tree_.GetEntry(item);
  // Rows follow every removal; a row that slipped through is not followed.
  return entry && GetHistory().FindPosition(entry) ? entry : nullptr;
}

// Works on the selected row, which is why OnContextMenu selects the row under the pointer before
// it shows the menu. With no selection the entry is null and the command is dropped.
void HistoryWindow::OnMenuCommand(UINT id) {
  HTREEITEM item = tree_.GetSelection();
  HistoryEntry* entry = LiveEntry(item);
  if (!entry) return;
  const TranslationRecord* result = tree_.GetResult(item);
  switch (id) {
    case ID_HISTORY_OPEN:
      Open(item);
      break;
    case ID_HISTORY_COPY_TEXT:
      SetClipboardText(entry->text);
      break;
    case ID_HISTORY_COPY_TRANSLATION:
      // An entry row has no single translation, so there is nothing to copy.
      if (result) SetClipboardText(result->translation);
      break;
    case ID_HISTORY_DELETE:
      Remove(item);
      break;
    case ID_HISTORY_LISTEN:
      Listen(item);
      break;
    default:
      break;
  }
}

// A result row opens the entry it belongs to. While the application window is busy the request is
// dropped, not queued.
void HistoryWindow::Open(HTREEITEM item) {
  const HistoryEntry* entry = LiveEntry(item);
  HWND request = application_window();
  if (!entry || !IsRequestWindowIdle(request)) return;
  PostTaskTo(request, std::make_unique<tasks::TaskRenderHistoryItemInMainWindow>(request, entry));
}

void HistoryWindow::Listen(HTREEITEM item) {
  const HistoryEntry* entry = LiveEntry(item);
  if (!entry) return;
  // Comes before the idle test, so speech already running stops even when no new reading can
  // start.
  StopReadingAloud();
  HWND request = application_window();
  if (!IsRequestWindowIdle(request)) return;
  std::unique_ptr<tasks::Task> task;
  if (const TranslationRecord* result = tree_.GetResult(item)) {
    // A copy, because the trimming below changes the text and the history's record must stay as it
    // is.
    std::wstring text = result->translation;
    TrimResultForShortText(text, entry->text, false);
    // A translation is read in its target language and names the service that made it. An entry's
    // own text has neither, so it takes the most frequent source language of its results and
    // service 0.
    task = std::make_unique<tasks::TaskListenText>(request, tasks::kTextGiven, std::move(text),
                                                   result->target, false, result->serviceId);
  } else {
    task = std::make_unique<tasks::TaskListenText>(request, tasks::kTextGiven, entry->text,
                                                   MostFrequentSourceLanguage(*entry), false, 0);
  }
  PostTaskTo(request, std::move(task));
}

void HistoryWindow::Remove(HTREEITEM item) {
  // Results cannot be deleted on their own, so on a result row this does nothing. The entry's row
  // goes through OnEntryRemoved.
  if (tree_.IsEntryItem(item)) GetHistory().Remove(LiveEntry(item));
}

void HistoryWindow::SaveAs() { SaveHistoryAs(hwnd(), ListExportPlugins(), *saveDialog_); }

// The tree.

LRESULT HistoryWindow::OnNotify(int id, NMHDR& header) {
  LRESULT result = 0;
  // OnTreeNotify may act on a notice and still return false, which leaves the tree's default
  // handling to follow.
  if (header.idFrom == IDC_HISTORY_TREE && OnTreeNotify(header, result)) return result;
  SetHandled(false);
  return 0;
}

bool HistoryWindow::OnTreeNotify(NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case TVN_GETINFOTIPW:
      OnGetInfoTip(reinterpret_cast<NMTVGETINFOTIPW&>(header));
      return true;
    case TVN_KEYDOWN:
      // False although the key was used, so the tree still sees it.
      if (reinterpret_cast<NMTVKEYDOWN&>(header).wVKey == VK_DELETE) Remove(tree_.GetSelection());
      return false;
    case NM_CLICK: {
      UINT flags = 0;
      HTREEITEM item = HitTestAtCursor(flags);
      // Later: with the switch on the row goes, and the tree still works on it.
      if (item && (flags & TVHT_ONITEMICON) && tree_.IsEntryItem(item))
        PostMsg(kToggleFavoriteMessage, reinterpret_cast<WPARAM>(tree_.GetEntry(item)));
      return false;
    }
    case NM_DBLCLK: {
      UINT flags = 0;
      HTREEITEM item = HitTestAtCursor(flags);
      // Only the label of a result opens it; a double click on an entry falls through and expands
      // or collapses the row as usual.
      if (!item || !(flags & TVHT_ONITEMLABEL) || tree_.IsEntryItem(item)) return false;
      Open(item);
      // Handled: the tree neither expands nor collapses.
      result = TRUE;
      return true;
    }
    default:
      return false;
  }
}

void HistoryWindow::OnGetInfoTip(NMTVGETINFOTIPW& tip) {
  if (!tip.pszText || tip.cchTextMax <= 0) return;
  const HistoryEntry* entry = LiveEntry(tip.hItem);
  if (!entry) return;
  const TranslationRecord* result = tree_.GetResult(tip.hItem);
  const std::wstring text =
      result ? ResultTooltip(*result, ServiceName(result->serviceId)) : EntryTooltip(*entry);
  // One place is kept for the terminator: a buffer of 1024 takes the full 1023 characters, and a
  // smaller one cuts the text further.
  const size_t room = static_cast<size_t>(tip.cchTextMax) - 1;
  const size_t length = std::min(text.size(), room);
  // copy writes no terminator, so the next line adds it.
  text.copy(tip.pszText, length);
  tip.pszText[length] = L'\0';
}

HTREEITEM HistoryWindow::HitTestAtCursor(UINT& flags) const {
  // The pointer's place when the message was sent, not where it has moved since. The halves are
  // read as signed, because a monitor left of or above the main one has negative coordinates:
  // 0xFFF6 must give -10, not 65526.
  const DWORD position = ::GetMessagePos();
  TVHITTESTINFO hit{};
  hit.pt = POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  ::ScreenToClient(tree_.hwnd(), &hit.pt);
  HTREEITEM item = TreeView_HitTest(tree_.hwnd(), &hit);
  flags = hit.flags;
  return item;
}

void HistoryWindow::OnContextMenu(HWND window, POINT screen) {
  if (window != tree_.hwnd()) {
    SetHandled(false);
    return;
  }
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ::ScreenToClient(tree_.hwnd(), &hit.pt);
  HTREEITEM item = TreeView_HitTest(tree_.hwnd(), &hit);
  constexpr UINT kOutside = TVHT_NOWHERE | TVHT_ABOVE | TVHT_BELOW | TVHT_TOLEFT | TVHT_TORIGHT;
  // A click on the empty part of the tree shows no menu and leaves the selection alone.
  if (!item || (hit.flags & kOutside)) return;
  // Must come before the menu, whose commands act on the selection.
  TreeView_SelectItem(tree_.hwnd(), item);
  HistoryMenu menu;
  menu.Show(hwnd(), screen.x, screen.y, tree_.IsEntryItem(item));
}

bool HistoryWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // The layout sees each message first and its answer is ignored, so the handlers below get the
  // message as well.
  LayoutManager<HistoryWindow>::ProcessWindowMessage(hwnd(), msg, wparam, lparam, result);
  if (TopmostWindow<HistoryWindow>::ProcessWindowMessage(hwnd(), msg, wparam, lparam, result))
    return true;
  if (msg == kToggleFavoriteMessage) {
    auto* entry = reinterpret_cast<HistoryEntry*>(wparam);
    // Only compared against the live entries until found there.
    if (GetHistory().FindPosition(entry)) GetHistory().ToggleFavorite(std::wstring(), entry);
    result = 0;
    return true;
  }
  if (msg == WM_EDIT_BUTTON) {
    const auto* button = reinterpret_cast<const controls::ButtonInfo*>(wparam);
    if (button && button->id == IDC_HISTORY_FILTER) {
      // Once, whether or not the box held a text to send a change notice for.
      ready_ = false;
      // The change notice raised here ends in FillTree, which returns because ready_ is off; the
      // call below does the one refill.
      wingui::SetText(GetItem(IDC_HISTORY_FILTER), std::wstring());
      ready_ = true;
      FillTree();
    }
    result = 0;
    return true;
  }
  return WindowBase::ProcessMessage(msg, wparam, lparam, result);
}

}  // namespace windows
