// The common-controls window subclassing functions, reached by ordinal.
// Subclassing goes only through these, never by replacing GWLP_WNDPROC: the
// common controls put the original procedure back when their last subclass
// is removed, which would unhook anything installed the other way.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace wingui::comctl {

bool SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data);
bool GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* data);
bool RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id);
LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

}  // namespace wingui::comctl
