#include "tests/app/options/options_test_support.h"

#include <commctrl.h>

#include "foundation/window_messages.h"
#include "platform/gui/module.h"

namespace options_tests {

void LoggingPage::OnInit() {
  log_.push_back("init " + name_);
  HWND combo = ::GetDlgItem(hwnd(), IDC_TEST_COMBO);
  ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
  ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"two"));
  HWND list = ::GetDlgItem(hwnd(), IDC_TEST_LIST);
  // Gives each row a check box, so that a test can flip one and cause a tracked change.
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 80;
  ListView_InsertColumn(list, 0, &column);
  for (int i = 0; i < 2; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    // The structure's text pointer is not const because it also serves for reading text back;
    // inserting an item only reads from it.
    item.pszText = const_cast<wchar_t*>(L"row");
    ListView_InsertItem(list, &item);
  }
  // Filling the controls above is no change of the user's.
  ::SetDlgItemTextW(hwnd(), IDC_TEST_EDIT, L"initial");
}

void LoggingPage::OnApply() {
  log_.push_back("apply " + name_);
  // A negative code means that this page announces nothing on Apply.
  if (changeCode_ >= 0) NotifyOptionsChanged(static_cast<WPARAM>(changeCode_));
}

void LoggingPage::SetEditTextQuietly(const wchar_t* text) {
  // Setting the text sends EN_CHANGE before the call returns, so tracking needs to be off only
  // around it. It must be turned on again, or later edits would go unnoticed.
  TrackChanges(false);
  ::SetDlgItemTextW(hwnd(), IDC_TEST_EDIT, text);
  TrackChanges(true);
}

HWND ApplicationStandIn::Create() {
  wingui::WindowClassInfo info;
  info.name = L"VerbalynxTest_OptionsApplication";
  wingui::RegisterWindowClass(info);
  wingui::CreateArgs args;
  args.className = info.name;
  // A message-only window is never shown and gets no broadcasts, so the log holds only what is
  // sent to it directly.
  args.parent = HWND_MESSAGE;
  return Window::Create(args);
}

bool ApplicationStandIn::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (msg == WM_OPTIONS_CHANGED) {
    std::string entry = "changed " + std::to_string(wparam);
    // Looks for the file at the moment the message arrives, which shows whether it had already
    // been written when the change was announced.
    if (!watchedFile.empty())
      entry += ::GetFileAttributesW(watchedFile.c_str()) == INVALID_FILE_ATTRIBUTES ? " unsaved"
                                                                                    : " saved";
    log_.push_back(entry);
    result = 0;
    return true;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

windows::OptionsPageEntry Entry(std::unique_ptr<windows::PageBase> page, int windowId,
                                const wchar_t* caption) {
  windows::OptionsPageEntry entry;
  entry.page = std::move(page);
  entry.windowId = windowId;
  entry.caption = caption;
  return entry;
}

}  // namespace options_tests
