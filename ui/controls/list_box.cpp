/*
 * Reads and adds list box strings by messages to the stored handle; reading asks for the length
 * first and leaves the output empty on failure.
 */
#include "ui/controls/list_box.h"

namespace controls {

bool ListBox::GetItemText(std::wstring& text, int index) const {
  text.clear();
  if (index == -1) index = GetCurSel();
  if (index == LB_ERR) return false;
  const int length = GetTextLen(index);
  if (length == LB_ERR) return false;
  // LB_GETTEXT also writes a terminator, hence the extra character that the resize removes.
  std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
  const int copied = Send(LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer.data()));
  if (copied == LB_ERR) return false;
  buffer.resize(static_cast<size_t>(copied));
  text = std::move(buffer);
  return true;
}

int ListBox::AddString(const std::wstring& text) const {
  return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ListBox::InsertString(const std::wstring& text) const {
  return Send(LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace controls
