/*
 * Fills a check list with the languages, lets one button tick or clear them together, and carries
 * the differences into the options on apply. Ticks live only in the list control until OnApply
 * reads them back. Each row carries its language id as item data, so reading back does not depend
 * on row positions. OnInit has to run first, since it sets the list handle that the other methods
 * use.
 */
#include "app/windows/options/page_languages.h"

#include <commctrl.h>

#include <algorithm>

#include "foundation/languages/language_table.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "ui/draw/dpi.h"

namespace windows {
namespace {

constexpr LanguageId kFirstLanguage = 2;
constexpr LanguageId kLastLanguage = 73;
// Room for the check box's gap and the space between columns.
constexpr int kColumnPadding = 18;

int RowCount(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

bool IsRowChecked(HWND list, int row) { return ListView_GetCheckState(list, row) != FALSE; }

// 0 when the row's data cannot be read.
LanguageId RowLanguage(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  // 0 lies below kFirstLanguage, so it cannot be mistaken for a listed language.
  if (!::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
  return static_cast<LanguageId>(item.lParam);
}

}  // namespace

void PageLanguages::OnInit() {
  list_ = GetItem(IDC_LANGUAGES_LIST);
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  const Options& options = GetOptions();
  for (LanguageId id = kFirstLanguage; id <= kLastLanguage; ++id) {
    const std::wstring name = GetLanguageName(id);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = RowCount(list_);
    item.pszText = const_cast<wchar_t*>(name.c_str());
    item.lParam = id;
    // The returned row is used rather than item.iItem, because a sorting list may place the item
    // elsewhere; a failed insert gives -1 and sets no tick.
    const int row = static_cast<int>(
        ::SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row >= 0) ListView_SetCheckState(list_, row, options.IsLanguageDisabled(id) ? FALSE : TRUE);
  }
  FitColumnsToNames();
}

void PageLanguages::FitColumnsToNames() {
  // The list's own column width cuts longer names short.
  int widest = 0;
  for (int row = 0; row < RowCount(list_); ++row) {
    wchar_t name[128] = {};
    ListView_GetItemText(list_, row, 0, name, 128);
    widest = std::max(widest, ListView_GetStringWidth(list_, name));
  }
  const int checkBox = ::GetSystemMetrics(SM_CXMENUCHECK);
  ListView_SetColumnWidth(list_, 0, widest + checkBox + ui::ScaleForDpi(kColumnPadding));
}

void PageLanguages::OnCommand(HWND control, UINT code, WPARAM wparam) {
  if (code != BN_CLICKED || LOWORD(wparam) != IDC_LANGUAGES_CHECK_ALL) return;
  const int count = RowCount(list_);
  // One clear box among three makes the button tick all three; only a fully ticked list is
  // cleared. An empty list counts as ticked, and the second loop then does nothing.
  bool allChecked = true;
  for (int row = 0; row < count && allChecked; ++row) allChecked = IsRowChecked(list_, row);
  for (int row = 0; row < count; ++row)
    ListView_SetCheckState(list_, row, allChecked ? FALSE : TRUE);
}

void PageLanguages::OnApply() {
  Options& options = GetOptions();
  bool changed = false;
  const int count = RowCount(list_);
  for (int row = 0; row < count; ++row) {
    const LanguageId id = RowLanguage(list_, row);
    // A row without its language says nothing about any language.
    if (id == 0) continue;
    const bool checked = IsRowChecked(list_, row);
    const bool disabled = options.IsLanguageDisabled(id);
    // The options store disabled languages, the inverse of a tick; acting only on differences
    // keeps an unchanged page from sending a notice.
    if (!checked && !disabled) {
      options.DisableLanguage(id);
      changed = true;
    } else if (checked && disabled) {
      options.EnableLanguage(id);
      changed = true;
    }
  }
  if (changed) NotifyOptionsChanged(kOptionsChangedLanguageList);
}

}  // namespace windows
