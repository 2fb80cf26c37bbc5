/*
 * Uses the rows of the list view as the working copy of one mode's exceptions. FillRows loads them
 * from the options, adding, modifying and deleting touch the rows alone, and OnApply reads them
 * back to replace that mode's stored list. The changed_ flag links the two halves: row edits and a
 * change of mode set it, and without it OnApply leaves the stored list as it is. OnInit has to
 * bind list_ before any row is handled, while the mode box gets its items in OnLocaleChanged.
 */
#include "app/windows/options/page_exceptions.h"

#include <commctrl.h>

#include "app/windows/options/exception_editor.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "ui/controls/combo_box.h"

namespace windows {
namespace {

constexpr int kExceptionsWindowId = 15;
// Room for a row's text as it is read back.
constexpr int kRowTextRoom = 260;

struct Mode {
  LPARAM data;
  const wchar_t* text;
};

// The data doubles as the text's number in the language pack and as the mode: SelectedMode returns
// true for 1.
constexpr Mode kModes[] = {
    {1, L"Disabled for these programs:"},
    {0, L"Enabled for these programs:"},
};

}  // namespace

void PageExceptions::OnInit() {
  list_ = GetItem(IDC_EXCEPTIONS_LIST);
  changed_ = false;
  const Options& options = GetOptions();
  // The mode is taken from the options because the mode box is not filled here.
  const bool disabledMode = options.exceptions.IsDisabledMode();
  SetChecked(IDC_EXCEPTIONS_SMART, options.use_smart_detection);
  ::EnableWindow(GetItem(IDC_EXCEPTIONS_SMART), disabledMode);

  const int width = wingui::GetClientRect(list_).right;
  // The column names are the program's own, in every language.
  const wchar_t* headers[] = {L"Program Name", L"Window Class Name"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(headers[i]);
    // Integer halves never add up to more than the client width: 401 gives two columns of 200.
    column.cx = width / 2;
    ListView_InsertColumn(list_, i, &column);
  }
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  FillRows(disabledMode);
}

void PageExceptions::OnLocaleChanged() {
  controls::ComboBox modes(GetItem(IDC_EXCEPTIONS_MODE));
  // A mode the user chose but has not applied yet stays chosen: the rows
  // shown are that mode's.
  LRESULT selected = modes.GetItemData();
  // On the first fill nothing is selected yet, so the stored mode is used, written as the item
  // data of kModes.
  if (modes.GetCurSel() < 0) selected = GetOptions().exceptions.IsDisabledMode() ? 1 : 0;
  // Filling a combo box by program sends no notices, so Apply stays as it was.
  modes.ResetContent();
  for (const Mode& mode : kModes)
    modes.AddItem(GetLocalizedControlItemText(kExceptionsWindowId, IDC_EXCEPTIONS_MODE,
                                              static_cast<int>(mode.data), mode.text),
                  mode.data);
  modes.SelectByData(selected);
}

bool PageExceptions::SelectedMode() const {
  return controls::ComboBox(GetItem(IDC_EXCEPTIONS_MODE)).GetItemData() == 1;
}

// Reads the stored list, so rows edited since the last Apply are replaced.
void PageExceptions::FillRows(bool mode) {
  ListView_DeleteAllItems(list_);
  for (const ExceptionEntry& entry : GetOptions().exceptions.GetEntries(mode)) AppendRow(entry);
}

void PageExceptions::AppendRow(const ExceptionEntry& entry) {
  LVITEMW item = {};
  item.mask = LVIF_TEXT;
  // An index equal to the row count appends. The row starts empty, and WriteRow then fills both
  // columns just as it does for Modify.
  item.iItem = ListView_GetItemCount(list_);
  item.pszText = const_cast<wchar_t*>(L"");
  const int index = ListView_InsertItem(list_, &item);
  if (index >= 0) WriteRow(index, entry);
}

void PageExceptions::WriteRow(int index, const ExceptionEntry& entry) {
  // The list view keeps its own copy of each text, so this local needs to live only until both
  // calls are done.
  const ExceptionRowTexts texts = ExceptionToRow(entry);
  ListView_SetItemText(list_, index, 0, const_cast<wchar_t*>(texts.program.c_str()));
  ListView_SetItemText(list_, index, 1, const_cast<wchar_t*>(texts.windowClass.c_str()));
}

ExceptionEntry PageExceptions::ReadRow(int index) const {
  wchar_t program[kRowTextRoom] = {};
  wchar_t windowClass[kRowTextRoom] = {};
  ListView_GetItemText(list_, index, 0, program, kRowTextRoom);
  ListView_GetItemText(list_, index, 1, windowClass, kRowTextRoom);
  return ExceptionFromRow({program, windowClass});
}

// Gives -1 when no row is selected, a value that Modify and Delete ignore.
int PageExceptions::Selected() const { return ListView_GetNextItem(list_, -1, LVNI_SELECTED); }

bool PageExceptions::RunEditor(ExceptionEntry& entry) {
  ExceptionWindow editor(entry);
  if (editor.DoModal(hwnd()) != kExceptionEditorOk) return false;
  // The caller's entry is assigned only after OK.
  entry = editor.entry();
  return true;
}

void PageExceptions::Edited() {
  SetModified();
  // SetModified alone does not make OnApply rewrite the list; that depends on this flag.
  changed_ = true;
}

void PageExceptions::Add() {
  ExceptionEntry entry;
  // An entry with neither a program nor a window class would match nothing in particular, so it
  // adds no row.
  if (!RunEditor(entry) || (entry.program.empty() && entry.windowClass.empty())) return;
  AppendRow(entry);
  Edited();
}

void PageExceptions::Modify(int index) {
  if (index < 0) return;
  ExceptionEntry entry = ReadRow(index);
  if (!RunEditor(entry)) return;
  // Clearing both fields of an existing row removes it. Delete records the edit itself, hence the
  // return.
  if (entry.program.empty() && entry.windowClass.empty()) {
    Delete(index);
    return;
  }
  WriteRow(index, entry);
  Edited();
}

void PageExceptions::Delete(int index) {
  if (index < 0) return;
  ListView_DeleteItem(list_, index);
  Edited();
}

void PageExceptions::OnCommand(HWND control, UINT code, WPARAM wparam) {
  switch (LOWORD(wparam)) {
    case IDC_EXCEPTIONS_ADD:
      if (code == BN_CLICKED) Add();
      break;
    case IDC_EXCEPTIONS_MODIFY:
      if (code == BN_CLICKED) Modify(Selected());
      break;
    case IDC_EXCEPTIONS_DELETE:
      if (code == BN_CLICKED) Delete(Selected());
      break;
    case IDC_EXCEPTIONS_MODE:
      if (code != CBN_SELCHANGE) break;
      // The mode is part of what OnApply stores, so switching it counts as a change even when no
      // row is edited.
      changed_ = true;
      // The stored list of that mode: edits of the rows not yet applied go.
      FillRows(SelectedMode());
      ::EnableWindow(GetItem(IDC_EXCEPTIONS_SMART), SelectedMode());
      break;
    default:
      break;
  }
}

void PageExceptions::OnNotify(NMHDR& header) {
  if (header.hwndFrom != list_) return;
  if (header.code == LVN_KEYDOWN) {
    if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE) Delete(Selected());
  } else if (header.code == NM_DBLCLK) {
    // A double click beside the rows carries the index -1, which Modify ignores.
    Modify(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
  }
}

void PageExceptions::OnApply() {
  Options& options = GetOptions();
  // Stored ahead of the early return, because ticking this box does not set changed_.
  options.use_smart_detection = IsChecked(IDC_EXCEPTIONS_SMART);
  if (!changed_) return;
  const bool mode = SelectedMode();
  ExceptionList& exceptions = options.exceptions;
  exceptions.SetDisabledMode(mode);
  // The mode's list is emptied first and rebuilt from the rows, so deleted rows disappear and the
  // rest are added in the order shown.
  exceptions.Clear(mode);
  const int count = ListView_GetItemCount(list_);
  for (int i = 0; i < count; ++i) {
    const ExceptionEntry entry = ReadRow(i);
    // Duplicates and empty entries are turned away by the list itself.
    exceptions.Add(entry.program, entry.windowClass, mode);
  }
  // From here on the rows and the stored list agree, so another Apply without edits skips the
  // rewrite.
  changed_ = false;
  NotifyOptionsChanged(kOptionsChangedExceptions);
}

void PageExceptions::OnDestroy() {
  if (list_) ListView_DeleteAllItems(list_);
  list_ = nullptr;
}

}  // namespace windows
