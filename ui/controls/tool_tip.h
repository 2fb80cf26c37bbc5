// The tooltip window that a control or window owns, and the tools on it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace controls {

class ToolTip {
 public:
  ToolTip() = default;
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;
  ~ToolTip() { DestroyOwnedWindow(); }

  // A "tooltips_class32" popup owned by the owner; null on failure. Any
  // window held before is destroyed first.
  HWND CreateToolTipWindow(HWND owner);
  // Destroys the window while it still exists and forgets it.
  void DestroyOwnedWindow();
  HWND hwnd() const { return hwnd_; }

  // A tool for the whole of a control, kept on the control's parent.
  bool AddTool(HWND control, const std::wstring& text, bool updateOnly = false);
  // A tool for a rectangle of a window.
  bool AddTool(HWND window, UINT_PTR id, const RECT& rect, const std::wstring& text,
               bool updateOnly = false);
  void RemoveTool(HWND window, UINT_PTR id);

 private:
  bool Send(TOOLINFOW& info, bool updateOnly);

  HWND hwnd_ = nullptr;
};

}  // namespace controls
