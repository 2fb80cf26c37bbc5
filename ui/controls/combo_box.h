// The system combo box through named calls instead of raw messages.
#pragma once

#include <windows.h>

#include <string>

namespace controls {

class ComboBox {
 public:
  explicit ComboBox(HWND window = nullptr) : window_(window) {}

  HWND handle() const { return window_; }
  void SetHandle(HWND window) { window_ = window; }

  int GetCount() const { return Send(CB_GETCOUNT); }
  int GetCurSel() const { return Send(CB_GETCURSEL); }
  int SetCurSel(int index) const { return Send(CB_SETCURSEL, index); }
  int AddString(const std::wstring& text) const;
  // The index, or -1 when the item could not be added.
  int AddItem(const std::wstring& text, LPARAM data) const;
  // A prefix match without case over the whole list; -1 when none.
  int FindString(const std::wstring& text) const;
  int SelectByText(const std::wstring& text) const;
  // Selects the first item with the data; its index or -1.
  int SelectByData(LPARAM data) const;
  // Index -1 reads the selected item's; -1 when there is none.
  LRESULT GetItemData(int index = -1) const;
  int SetItemData(int index, LPARAM data) const { return Send(CB_SETITEMDATA, index, data); }
  // Index -1 without a selection reads the window text.
  bool GetItemText(std::wstring& text, int index = -1) const;
  void ResetContent() const { Send(CB_RESETCONTENT); }

 protected:
  int Send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return static_cast<int>(SendRaw(msg, wparam, lparam));
  }
  LRESULT SendRaw(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return ::SendMessageW(window_, msg, wparam, lparam);
  }

 private:
  HWND window_;
};

}  // namespace controls
