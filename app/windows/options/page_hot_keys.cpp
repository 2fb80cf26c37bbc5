/*
 * Keeps each hot key being edited in the lParam of its list row, with the second column as its
 * readable form. OnInit prepares the columns, and OnLocaleChanged fills the rows from the options,
 * so it needs list_ to be bound first. A double click asks for a new key and the Delete key clears
 * one; both end in SetRowHotKey, which updates value and text together. OnApply maps the rows back
 * to their settings slots through kRows and stores the result when something differs.
 */
#include "app/windows/options/page_hot_keys.h"

#include <commctrl.h>

#include "foundation/locale/language_pack.h"
#include "foundation/window_messages.h"
#include "ui/window/hot_key_window.h"

namespace windows {
namespace {

struct HotKeyRow {
  HotKeyIndex slot;
  const wchar_t* action;
};
// The array is sized by the number of slots, so a new slot needs a row here: a missing one would
// be zero-filled, with a null action text. Each slot should appear once, or two rows would write
// to the same setting.
constexpr HotKeyRow kRows[kHotKeyRowCount] = {
    {kHotKeyMainWindow, L"Show main window"},
    {kHotKeyPopupWindow, L"Show popup window"},
    {kHotKeyDictionary, L"Show dictionary window"},
    {kHotKeyHistory, L"Show history window"},
    {kHotKeyKeyboard, L"Show keyboard window"},
    {kHotKeyListenText, L"Listen to selected text"},
    {kHotKeyCopyTranslation, L"Copy translation to clipboard"},
    {kHotKeyReplaceSelection, L"Replace selected text"},
    {kHotKeySwitchMouseMode, L"Switch mouse mode"},
    {kHotKeyTranslateClipboard, L"Translate clipboard content"},
    {kHotKeyTranslateClipboardInMainWindow, L"Translate clipboard in main window"},
    {kHotKeyTranslateClipboardInPopupWindow, L"Translate clipboard in popup window"},
    {kHotKeyDictionaryClipboard, L"Dictionary from clipboard"},
    {kHotKeyConvertTextLayout, L"Convert text layout"},
    {kHotKeyListenTranslation, L"Listen to selected text translation"},
    {kHotKeyTextRecognition, L"Text recognition"},
    {kHotKeySpeechInput, L"Speech input"},
};

// The message takes the row as its WPARAM and the column from iSubItem, so the structure needs no
// mask or item index.
void SetCellText(HWND list, int row, int column, const std::wstring& text) {
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

HotKeyIndex HotKeyRowSlot(int row) {
  // A row out of range gives kHotKeyCount, one past the last slot, so check for it before using
  // the result as an index.
  return row >= 0 && row < kHotKeyRowCount ? kRows[row].slot : kHotKeyCount;
}

std::wstring PageHotkeys::RowName(int row) {
  if (row < 0 || row >= kHotKeyRowCount) return {};
  // The row number is also the text's number in the language pack, so reordering kRows would pair
  // actions with the wrong translations.
  return GetLocalizedControlItemText(kWindowId, IDC_HOT_KEYS_LIST, row, kRows[row].action);
}

void PageHotkeys::OnInit() {
  list_ = GetItem(IDC_HOT_KEYS_LIST);
  const Options& options = GetOptions();
  SetChecked(IDC_HOT_KEYS_ENABLE, options.enable_hot_keys);

  RECT client{};
  ::GetClientRect(list_, &client);
  const int width = client.right - client.left;
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  // Dividing before multiplying keeps the two columns within the list: a width of 400 gives 266
  // and 133, 399 in all.
  column.cx = 2 * (width / 3);
  column.pszText = const_cast<wchar_t*>(L"Action");
  ::SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  column.cx = width / 3;
  column.pszText = const_cast<wchar_t*>(L"Hotkey");
  ::SendMessageW(list_, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  ::EnableWindow(list_, options.enable_hot_keys ? TRUE : FALSE);
}

void PageHotkeys::OnLocaleChanged() {
  // Without the list from OnInit there is nothing to fill.
  if (!list_) return;
  const Options& options = GetOptions();
  ListView_DeleteAllItems(list_);
  for (int row = 0; row < kHotKeyRowCount; ++row) {
    const std::wstring name = RowName(row);
    const HotKey value = options.hot_keys[kRows[row].slot];
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // The list index has to equal the index in kRows, because ReadRowHotKey and OnApply find a
    // row's slot by position alone.
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(name.c_str());
    item.lParam = value.GetValue();
    const int index = static_cast<int>(
        ::SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (index >= 0) SetCellText(list_, index, 1, value.ToString());
  }
}

// Returns false and leaves the value untouched when the list has no such row. The value comes from
// the row's lParam, so the displayed text is never parsed.
bool PageHotkeys::ReadRowHotKey(int row, HotKey& value) const {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!::SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return false;
  // A hot key occupies the low 16 bits of the lParam.
  value.SetValue(static_cast<uint16_t>(item.lParam & 0xFFFF));
  return true;
}

void PageHotkeys::SetRowHotKey(int row, HotKey value) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = value.GetValue();
  // The value goes in before the text; if it cannot be set, the row keeps both its old key and its
  // old text.
  if (!::SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return;
  SetCellText(list_, row, 1, value.ToString());
  SetModified();
}

bool PageHotkeys::AskForHotKey(HotKey current, const std::wstring& actionName, HotKey& chosen) {
  HotKeyWindow dialog(current, actionName);
  if (dialog.Run(hwnd()) != HotKeyWindow::kResultOk) return false;
  // Written only after OK, so a cancelled dialog leaves the caller's variable alone.
  chosen = dialog.GetValue();
  return true;
}

void PageHotkeys::EditRow(int row) {
  HotKey current;
  // A double click beside the rows arrives as -1 and ends here.
  if (row < 0 || !ReadRowHotKey(row, current)) return;
  HotKey chosen;
  if (!AskForHotKey(current, RowName(row), chosen)) return;
  // The double-press flag alone names no key.
  if (chosen.IsEmpty()) chosen = HotKey();
  SetRowHotKey(row, chosen);
}

void PageHotkeys::OnNotify(NMHDR& header) {
  if (header.hwndFrom != list_) return;
  if (header.code == NM_DBLCLK) {
    EditRow(reinterpret_cast<NMITEMACTIVATE&>(header).iItem);
  } else if (header.code == LVN_KEYDOWN) {
    if (reinterpret_cast<NMLVKEYDOWN&>(header).wVKey != VK_DELETE) return;
    const int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    // A default HotKey is the empty one, so this clears the row's key without asking; the stored
    // key stays until Apply.
    if (row >= 0) SetRowHotKey(row, HotKey());
  }
}

void PageHotkeys::OnCommand(HWND control, UINT code, WPARAM wparam) {
  // Only greys or frees the list at once; the switch itself is stored by OnApply.
  if (code == BN_CLICKED && LOWORD(wparam) == IDC_HOT_KEYS_ENABLE)
    ::EnableWindow(list_, IsChecked(IDC_HOT_KEYS_ENABLE) ? TRUE : FALSE);
}

void PageHotkeys::OnApply() {
  Options& options = GetOptions();
  const bool enable = IsChecked(IDC_HOT_KEYS_ENABLE);
  HotKey values[kHotKeyCount];
  // Edits are collected in this copy, so the options stay as they are until a difference is
  // certain.
  for (int slot = 0; slot < kHotKeyCount; ++slot) values[slot] = options.hot_keys[slot];
  bool changed = enable != options.enable_hot_keys;
  for (int row = 0; row < kHotKeyRowCount; ++row) {
    HotKey value;
    // A row that cannot be read keeps what is stored rather than a made-up key.
    if (!ReadRowHotKey(row, value)) continue;
    // The row's position picks its slot through kRows, so the keys are stored in settings order
    // whatever order the list shows.
    HotKey& slot = values[kRows[row].slot];
    if (value != slot) changed = true;
    slot = value;
  }
  if (!changed) return;
  options.enable_hot_keys = enable;
  for (int slot = 0; slot < kHotKeyCount; ++slot) options.hot_keys[slot] = values[slot];
  NotifyOptionsChanged(kOptionsChangedHotKeys);
}

}  // namespace windows
