/*
 * Runs the options dialog and treats the page list box as the directory of pages: each row carries
 * its page's window handle as item data, and both showing a page and broadcasting to pages go
 * through those rows. Opening the dialog therefore creates the page windows first, fills the list
 * next and selects a page after that. Notifications forwarded by the pages arrive in OnCommand and
 * OnNotify and enable Apply while trackChanges_ is set. Applying broadcasts to the pages and then
 * saves, while destruction copies the dialog's state into the settings before the list handle is
 * dropped.
 */
#include "app/windows/options/options_window.h"

#include <commctrl.h>

#include <string>

#include "app/windows/options/change_tracking.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "ui/skin/skin.h"
#include "ui/window/window_placement.h"

namespace windows {
namespace {

// Gaps between the page list and the page, and the page and the border.
constexpr int kPageGap = 5;
// The gap on both sides of the page together, so it must stay twice kPageGap.
constexpr int kPageMargins = 10;

// Null stands both for a failed lookup and for a row without a page window. LB_ERR is -1 and must
// not slip through as a handle.
HWND ItemPage(HWND list, int index) {
  LRESULT data = ::SendMessageW(list, LB_GETITEMDATA, index, 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<HWND>(data);
}

int ItemCount(HWND list) {
  LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
  return count == LB_ERR ? 0 : static_cast<int>(count);
}

}  // namespace

OptionsWindow::OptionsWindow() : OptionsWindow(CreateOptionsPages()) {}

OptionsWindow::OptionsWindow(std::vector<OptionsPageEntry> pages)
    : WindowBase(kOptionsDialog), pages_(std::move(pages)) {}

// Closing here, and not in a base destructor, lets the destroy handler run while this class's
// overrides and pages_ still exist.
OptionsWindow::~OptionsWindow() {
  Close();
  // A page outliving the dialog (it failed half-way) still needs its window gone.
  for (auto& entry : pages_)
    if (entry.page) entry.page->Destroy();
}

bool OptionsWindow::OnInitDialog(HWND focus, LPARAM param) {
  EnableApply(false);
  pageList_ = GetItem(kOptionsPageList);
  PlaceInitially();
  // The page windows must exist before OnLocaleChanged fills the list, because the rows store
  // their handles.
  CreatePages();
  OnLocaleChanged();
  GetLanguagePack().AddObserver(this);
  // The stored index is -1 if nothing was selected at the last save; SelectPage turns that into
  // the first page.
  SelectPage(GetOptions().options_page_index);
  skin::ApplySkin(hwnd());
  // Tracking starts only after the controls are filled, as their notifications during setup would
  // otherwise enable Apply.
  trackChanges_ = true;
  AddMessageFilter(this);
  return true;
}

void OptionsWindow::PlaceInitially() {
  const WINDOWPLACEMENT& stored = GetOptions().options_window_placement;
  // The length field doubles as the mark of a saved placement, since SaveState sets it to the
  // structure's size. Any other value centers the dialog.
  if (stored.length == sizeof(WINDOWPLACEMENT)) {
    // Only the position is kept: the dialog's size is its template's.
    MoveWindowClamped(hwnd(), stored.rcNormalPosition.left, stored.rcNormalPosition.top, nullptr,
                      SWP_NOZORDER);
  } else {
    wingui::CenterWindow(hwnd());
  }
}

void OptionsWindow::CreatePages() {
  for (auto& entry : pages_) {
    if (!entry.page) continue;
    // Set before Create, because the page's OnInit runs during creation and may already need this
    // window.
    entry.page->SetApplicationWindow(application_window());
    if (HWND page = entry.page->Create(hwnd())) PlacePage(page);
  }
}

// With a client width of 600 and a list ending at 150, the page starts at 155 and is 440 wide, so
// it ends at 595, 5 short of the border.
void OptionsWindow::PlacePage(HWND page) const {
  RECT list = wingui::GetChildRect(pageList_);
  RECT client = wingui::GetClientRect(hwnd());
  ::SetWindowPos(page, nullptr, list.right + kPageGap, list.top,
                 client.right - list.right - kPageMargins, list.bottom - list.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// Also does the first filling of the list, when OnInitDialog calls it.
void OptionsWindow::OnLocaleChanged() {
  if (!IsWindow()) return;
  LocalizeDialog(hwnd(), kOptionsWindowId);
  for (const auto& entry : pages_)
    if (entry.page && entry.page->IsWindow()) LocalizeDialog(entry.page->hwnd(), entry.windowId);

  // Resetting the list loses the selection, so it is read first and put back afterwards.
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the visible page stays as it is.
  LRESULT selection = ::SendMessageW(pageList_, LB_GETCURSEL, 0, 0);
  ::SendMessageW(pageList_, LB_RESETCONTENT, 0, 0);
  for (const auto& entry : pages_) AddPageToList(entry);
  if (selection != LB_ERR) ::SendMessageW(pageList_, LB_SETCURSEL, selection, 0);

  // Sent after the rows are rebuilt, since the broadcast finds the pages through their item data.
  BroadcastToPages(WM_PAGE_LOCALE_CHANGED, 0, 0);
  ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void OptionsWindow::AddPageToList(const OptionsPageEntry& entry) {
  std::wstring caption = GetLocalizedWindowCaption(entry.windowId, entry.caption);
  // An empty caption in a language pack would leave a blank row nobody can read.
  if (caption.empty()) caption = entry.caption;
  // The handle goes to the index that LB_ADDSTRING returns, so text and page stay paired wherever
  // the row lands.
  LRESULT index =
      ::SendMessageW(pageList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.c_str()));
  if (index == LB_ERR || index == LB_ERRSPACE) return;
  HWND page = entry.page && entry.page->IsWindow() ? entry.page->hwnd() : nullptr;
  ::SendMessageW(pageList_, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(page));
}

void OptionsWindow::SelectPage(int index) {
  if (!pageList_) return;
  const int count = ItemCount(pageList_);
  if (index < 0 || index >= count) index = 0;
  // The other pages are hidden before the chosen one is shown, as they all occupy the same
  // rectangle.
  for (int i = 0; i < count; ++i) {
    if (i == index) continue;
    if (HWND page = ItemPage(pageList_, i)) ::ShowWindow(page, SW_HIDE);
  }
  if (HWND page = ItemPage(pageList_, index)) ::ShowWindow(page, SW_SHOW);
  ::SendMessageW(pageList_, LB_SETCURSEL, index, 0);
}

void OptionsWindow::BroadcastToPages(UINT msg, WPARAM wparam, LPARAM lparam) {
  // A page may change the list while it handles the message (a language
  // change rebuilds it), so the count is read each time.
  for (int i = 0; pageList_ && i < ItemCount(pageList_); ++i)
    if (HWND page = ItemPage(pageList_, i)) ::SendMessageW(page, msg, wparam, lparam);
}

// Changes the settings in memory only; Apply writes the file.
void OptionsWindow::SaveState() {
  if (!IsWindow()) return;
  Options& options = GetOptions();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (SaveWindowPlacement(hwnd(), placement)) options.options_window_placement = placement;
  LRESULT selection = pageList_ ? ::SendMessageW(pageList_, LB_GETCURSEL, 0, 0) : LB_ERR;
  options.options_page_index = selection == LB_ERR ? -1 : static_cast<int>(selection);
}

void OptionsWindow::OnCommand(UINT code, UINT id, HWND control) {
  // Runs before the switch because commands forwarded by pages arrive with id 0 and match none of
  // its cases.
  if (trackChanges_) TrackCommand(code, control);
  switch (id) {
    case IDOK:
      Apply(true);
      break;
    case kOptionsApply:
      Apply(false);
      break;
    case IDCANCEL:
      // The pages must hear this before Close destroys their windows.
      BroadcastToPages(WM_PAGE_CANCEL, 0, 0);
      Close();
      break;
    case kOptionsPageList:
      if (code == LBN_SELCHANGE)
        SelectPage(static_cast<int>(::SendMessageW(pageList_, LB_GETCURSEL, 0, 0)));
      break;
    default:
      break;
  }
}

void OptionsWindow::TrackCommand(UINT code, HWND control) {
  // Menu and accelerator commands carry no control, so there is no class or id to judge.
  if (!control) return;
  if (IsTrackedCommand(code, wingui::GetWindowClassName(control), ::GetDlgCtrlID(control)))
    EnableApply(true);
}

void OptionsWindow::Apply(bool close) {
  EnableApply(false);
  // Each page sends its change codes synchronously, so every group is in
  // force before the next page applies and before the file is written.
  BroadcastToPages(WM_PAGE_APPLY, 0, 0);
  // Closing stores the placement and the page index, which go into the same file.
  if (close) Close();
  GetOptions().Save();
}

LRESULT OptionsWindow::OnNotify(int id, NMHDR& header) {
  // The code is checked before the cast, because only some notifications carry an NMLISTVIEW.
  if (!trackChanges_ || header.code != LVN_ITEMCHANGED) return 0;
  const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
  if (IsTrackedNotify(header.code, wingui::GetWindowClassName(header.hwndFrom), change.uOldState,
                      change.uNewState))
    EnableApply(true);
  return 0;
}

bool OptionsWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (msg == WM_PAGE_MODIFIED) {
    EnableApply(true);
    result = 0;
    return true;
  }
  if (msg == WM_PAGE_TRACK_CHANGES) {
    // A plain flag, not a counter: with nested brackets the first 1 turns tracking on again.
    trackChanges_ = wparam == 1;
    result = 0;
    return true;
  }
  return WindowBase::ProcessMessage(msg, wparam, lparam, result);
}

void OptionsWindow::OnDestroy() {
  RemoveMessageFilter(this);
  // Keeps notifications sent during teardown from counting as changes.
  trackChanges_ = false;
  // Needs pageList_ and the dialog window, so it comes before the pages go and the handle is
  // cleared.
  SaveState();
  skin::RemoveSkin(hwnd());
  GetLanguagePack().RemoveObserver(this);
  for (auto& entry : pages_)
    if (entry.page) entry.page->Destroy();
  // From here on SelectPage and BroadcastToPages do nothing.
  pageList_ = nullptr;
}

// Gives the dialog its keyboard handling, such as Tab and Esc, for messages to itself or its
// descendants. Messages for other windows return false and go on unchanged.
bool OptionsWindow::PreTranslateMessage(MSG& msg) {
  if (!IsWindow() || !msg.hwnd) return false;
  if (msg.hwnd != hwnd() && !::IsChild(hwnd(), msg.hwnd)) return false;
  return ::IsDialogMessageW(hwnd(), &msg) != FALSE;
}

void OptionsWindow::EnableApply(bool enable) const {
  if (HWND apply = GetItem(kOptionsApply)) ::EnableWindow(apply, enable ? TRUE : FALSE);
}

}  // namespace windows
