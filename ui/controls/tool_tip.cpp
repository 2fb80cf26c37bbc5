/*
 * Keeps one tooltip window and manages its tools by message. CreateToolTipWindow must succeed
 * first; until then AddTool returns false and RemoveTool does nothing. Both AddTool forms describe
 * the tool and share Send, which adds it or just replaces its text.
 */
#include "ui/controls/tool_tip.h"

#include <commctrl.h>

namespace controls {
namespace {

// The oldest layout that every common-controls version accepts; newer
// versions refuse a size they do not know.
TOOLINFOW MakeToolInfo() {
  TOOLINFOW info = {};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  return info;
}

}  // namespace

HWND ToolTip::CreateToolTipWindow(HWND owner) {
  DestroyOwnedWindow();
  hwnd_ = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  return hwnd_;
}

void ToolTip::DestroyOwnedWindow() {
  // Windows destroys an owned popup along with its owner, so the handle may already be dead here.
  if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

bool ToolTip::Send(TOOLINFOW& info, bool updateOnly) {
  if (!hwnd_) return false;
  // The update message returns nothing, so true here means sent, not that the tool exists.
  if (updateOnly) {
    ::SendMessageW(hwnd_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    return true;
  }
  if (!::SendMessageW(hwnd_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) return false;
  ::SendMessageW(hwnd_, TTM_ACTIVATE, TRUE, 0);
  return true;
}

bool ToolTip::AddTool(HWND control, const std::wstring& text, bool updateOnly) {
  TOOLINFOW info = MakeToolInfo();
  // TTF_IDISHWND makes the id a window handle, and TTF_SUBCLASS lets the tooltip watch the mouse
  // messages itself.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = ::GetParent(control);
  info.uId = reinterpret_cast<UINT_PTR>(control);
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  return Send(info, updateOnly);
}

bool ToolTip::AddTool(HWND window, UINT_PTR id, const RECT& rect, const std::wstring& text,
                      bool updateOnly) {
  TOOLINFOW info = MakeToolInfo();
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = window;
  info.uId = id;
  info.rect = rect;
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  return Send(info, updateOnly);
}

void ToolTip::RemoveTool(HWND window, UINT_PTR id) {
  if (!hwnd_) return;
  // Window and id together identify a tool; one added for a whole control needs its parent and its
  // handle as the id.
  TOOLINFOW info = MakeToolInfo();
  info.hwnd = window;
  info.uId = id;
  ::SendMessageW(hwnd_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace controls
