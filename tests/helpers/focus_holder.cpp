// A separate program that holds the foreground with an edit, as the program
// the user types into would. Tests that must show that a window of ours
// leaves the focus alone start it: a window of the test's own process would
// hide such a fault. It ends on WM_CLOSE or after a minute.
#include <windows.h>

namespace {

constexpr wchar_t kClassName[] = L"Verbalynx_TestFocusHolder";
constexpr UINT_PTR kLifeTimer = 1;

LRESULT CALLBACK HolderProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE:
      ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                        300, 24, window, reinterpret_cast<HMENU>(100), nullptr, nullptr);
      ::SetTimer(window, kLifeTimer, 60000, nullptr);
      return 0;
    case WM_SETFOCUS:
      ::SetFocus(::GetDlgItem(window, 100));
      return 0;
    case WM_TIMER:
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, msg, wparam, lparam);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = HolderProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kClassName;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  if (!::RegisterClassW(&windowClass)) return 1;
  HWND window = ::CreateWindowExW(0, kClassName, L"Focus holder", WS_OVERLAPPEDWINDOW, 600, 400,
                                  340, 100, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  ::SetFocus(::GetDlgItem(window, 100));
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
