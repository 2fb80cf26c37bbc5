/*
 * Each call becomes one window message to the stored handle, and no list state is kept here, so
 * the answers come from the control as it stands. Selecting by text or by data first finds the
 * index and then sets the selection; failures come back as -1 or false.
 */
#include "ui/controls/combo_box.h"

#include "platform/gui/window_util.h"

namespace controls {

int ComboBox::AddString(const std::wstring& text) const {
  return Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ComboBox::AddItem(const std::wstring& text, LPARAM data) const {
  const int index = AddString(text);
  // Both CB_ERR (-1) and CB_ERRSPACE (-2) end here as -1, and no data is attached.
  if (index < 0) return -1;
  Send(CB_SETITEMDATA, index, data);
  return index;
}

int ComboBox::FindString(const std::wstring& text) const {
  const int index =
      Send(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  return index < 0 ? -1 : index;
}

int ComboBox::SelectByText(const std::wstring& text) const {
  const int index = FindString(text);
  if (index >= 0) SetCurSel(index);
  return index;
}

int ComboBox::SelectByData(LPARAM data) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    // SendRaw keeps the full width of the data; Send would cut a 64-bit value to int before the
    // comparison.
    if (SendRaw(CB_GETITEMDATA, i) != data) continue;
    SetCurSel(i);
    return i;
  }
  return -1;
}

LRESULT ComboBox::GetItemData(int index) const {
  if (index == -1) index = GetCurSel();
  if (index < 0) return -1;
  const LRESULT data = SendRaw(CB_GETITEMDATA, index);
  return data == CB_ERR ? -1 : data;
}

bool ComboBox::GetItemText(std::wstring& text, int index) const {
  text.clear();
  if (index == -1) index = GetCurSel();
  if (index == -1) {
    text = wingui::GetText(window_);
    return true;
  }
  const int length = Send(CB_GETLBTEXTLEN, index);
  if (length == CB_ERR) return false;
  // One more character for the terminator that CB_GETLBTEXT writes; the resize below drops it.
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  const int copied = Send(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
  if (copied == CB_ERR) return false;
  buffer.resize(static_cast<size_t>(copied));
  text = std::move(buffer);
  return true;
}

}  // namespace controls
