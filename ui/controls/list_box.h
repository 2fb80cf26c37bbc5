// The system list box through named calls instead of raw messages.
#pragma once

#include <windows.h>

#include <string>

namespace controls {

constexpr wchar_t kListBoxClass[] = L"ListBox";

class ListBox {
 public:
  explicit ListBox(HWND window = nullptr) : window_(window) {}
  virtual ~ListBox() = default;

  HWND handle() const { return window_; }
  void SetHandle(HWND window) { window_ = window; }

  int GetCount() const { return Send(LB_GETCOUNT); }
  int GetCurSel() const { return Send(LB_GETCURSEL); }
  int SetCurSel(int index) const { return Send(LB_SETCURSEL, index); }
  LRESULT GetItemData(int index) const { return SendRaw(LB_GETITEMDATA, index); }
  int SetItemData(int index, LPARAM data) const { return Send(LB_SETITEMDATA, index, data); }
  int GetTextLen(int index) const { return Send(LB_GETTEXTLEN, index); }
  // Index -1 reads the selected item; false when there is no such item.
  bool GetItemText(std::wstring& text, int index = -1) const;
  int GetItemHeight() const { return Send(LB_GETITEMHEIGHT, 0); }
  void ResetContent() const { Send(LB_RESETCONTENT); }
  int AddString(const std::wstring& text) const;
  // At the end, even in a sorted list.
  int InsertString(const std::wstring& text) const;
  int DeleteString(int index) const { return Send(LB_DELETESTRING, index); }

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
