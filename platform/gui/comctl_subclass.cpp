/*
 * Resolves four comctl32 functions at run time and forwards to them. The first call to a wrapper
 * builds one shared table, and later calls reuse it. If the library or an entry is not found, the
 * pointer stays null: the three management calls then return false, and message forwarding falls
 * back to DefWindowProcW.
 */
#include "platform/gui/comctl_subclass.h"

namespace wingui::comctl {
namespace {

using SetProc = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
using GetProc = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR*);
using RemoveProc = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR);
using DefProc = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);

struct Functions {
  Functions() {
    // Loaded once for the process and never freed: subclass procedures stay
    // installed until their windows go.
    HMODULE module = ::LoadLibraryW(L"comctl32.dll");
    if (!module) return;
    // GetProcAddress accepts an ordinal in place of a name when it is packed into the pointer's
    // low word, which MAKEINTRESOURCEA does.
    set = reinterpret_cast<SetProc>(::GetProcAddress(module, MAKEINTRESOURCEA(410)));
    get = reinterpret_cast<GetProc>(::GetProcAddress(module, MAKEINTRESOURCEA(411)));
    remove = reinterpret_cast<RemoveProc>(::GetProcAddress(module, MAKEINTRESOURCEA(412)));
    def = reinterpret_cast<DefProc>(::GetProcAddress(module, MAKEINTRESOURCEA(413)));
  }
  SetProc set = nullptr;
  GetProc get = nullptr;
  RemoveProc remove = nullptr;
  DefProc def = nullptr;
};

const Functions& Get() {
  // A function-local static is built on first use, and only once even when several threads arrive
  // together.
  static const Functions functions;
  return functions;
}

}  // namespace

bool SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data) {
  // The null test short-circuits, so a missing entry reads as an ordinary failure to the caller.
  return Get().set && Get().set(hwnd, proc, id, data);
}

bool GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* data) {
  return Get().get && Get().get(hwnd, proc, id, data);
}

bool RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
  return Get().remove && Get().remove(hwnd, proc, id);
}

LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The normal route passes the message to the next subclass in the chain, and finally to the
  // window's original procedure.
  if (Get().def) return Get().def(hwnd, msg, wparam, lparam);
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace wingui::comctl
