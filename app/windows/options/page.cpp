/*
 * Turns the window messages of an options page into calls of its virtual handlers. Commands and
 * notifications go first to the options window, which tracks changes, then to the page's handler
 * and last to the dialog base. In the other direction, the apply, cancel and locale messages from
 * the options window become OnApply, OnCancel and OnLocaleChanged.
 */
#include "app/windows/options/page.h"

#include <windowsx.h>

#include "foundation/window_messages.h"

namespace windows {

PageBase::~PageBase() {
  // The tooltip is owned by the page window, so it goes first.
  toolTip_.DestroyOwnedWindow();
  // The derived part is already gone here, so a derived OnDestroy can no longer be reached. A page
  // that cleans up there must have its window destroyed before it is deleted.
  Destroy();
}

bool PageBase::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_INITDIALOG:
      // Created before OnInit, where pages register their tooltips.
      toolTip_.CreateToolTipWindow(hwnd());
      OnInit();
      result = TRUE;
      return true;
    case WM_DESTROY:
      // The child controls still exist during WM_DESTROY, so the handler can detach from them.
      OnDestroy();
      toolTip_.DestroyOwnedWindow();
      result = 0;
      return true;
    case WM_COMMAND:
      // The options window tracks changes by notification code and class
      // alone; id 0 keeps the forwarded command from acting as its own.
      SendToParent(WM_COMMAND, MAKEWPARAM(0, HIWORD(wparam)), lparam);
      OnCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam), wparam);
      // Controls that handle their own notifications still hear them.
      result = 0;
      Dialog::ProcessMessage(msg, wparam, lparam, result);
      return true;
    case WM_NOTIFY:
      if (!lparam) return false;
      SendToParent(WM_NOTIFY, wparam, lparam);
      OnNotify(*reinterpret_cast<NMHDR*>(lparam));
      result = 0;
      Dialog::ProcessMessage(msg, wparam, lparam, result);
      return true;
    case WM_CONTEXTMENU:
      OnContextMenu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      result = 0;
      return true;
    case WM_PAGE_APPLY:
      OnApply();
      result = 0;
      return true;
    case WM_PAGE_CANCEL:
      OnCancel();
      result = 0;
      return true;
    case WM_PAGE_LOCALE_CHANGED:
      OnLocaleChanged();
      result = 0;
      return true;
    default:
      // The page sees the remaining messages before the base does and can claim them by returning
      // true.
      if (OnPageMessage(msg, wparam, lparam, result)) return true;
      return Dialog::ProcessMessage(msg, wparam, lparam, result);
  }
}

void PageBase::SendToParent(UINT msg, WPARAM wparam, LPARAM lparam) const {
  if (HWND parent = ::GetParent(hwnd())) ::SendMessageW(parent, msg, wparam, lparam);
}

// A box in the indeterminate state counts as unchecked.
bool PageBase::IsChecked(int id) const { return ::IsDlgButtonChecked(hwnd(), id) == BST_CHECKED; }

void PageBase::SetChecked(int id, bool checked) {
  ::CheckDlgButton(hwnd(), id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void PageBase::SetModified() { SendToParent(WM_PAGE_MODIFIED, 0, 0); }

void PageBase::TrackChanges(bool track) { SendToParent(WM_PAGE_TRACK_CHANGES, track ? 1 : 0, 0); }

void PageBase::NotifyOptionsChanged(WPARAM code) {
  // Sent, not posted, so the receiver has acted on the change when this returns.
  if (applicationWindow_) ::SendMessageW(applicationWindow_, WM_OPTIONS_CHANGED, code, 0);
}

bool PageBase::AddTooltip(int id, const std::wstring& text, bool updateOnly) {
  HWND control = ::GetDlgItem(hwnd(), id);
  return control && toolTip_.AddTool(control, text, updateOnly);
}

}  // namespace windows
