/*
 * Loads icons through LoadImageW and reads modifier keys as the calling thread's message queue
 * last saw them.
 */
#include "foundation/system/icons.h"

HICON LoadIconById(int resourceId, int size) {
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId),
                                         IMAGE_ICON, size, size, LR_SHARED | LR_LOADTRANSPARENT));
}

HICON LoadIconFromFile(const std::wstring& path) {
  return static_cast<HICON>(::LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 16, 16,
                                         LR_LOADFROMFILE | LR_LOADTRANSPARENT));
}

// The high bit is set while the key is down; the low bit is the toggle state and is masked out.
bool IsCtrlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

bool IsShiftDown() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }
