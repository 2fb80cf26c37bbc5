// The message-only window that owns every clipboard opening of the program.
#pragma once

#include <windows.h>

constexpr wchar_t kClipboardWindowClass[] = L"VerbalynxClipboardWindowClass";

class ClipboardWindow {
 public:
  ClipboardWindow();
  ClipboardWindow(const ClipboardWindow&) = delete;
  ClipboardWindow& operator=(const ClipboardWindow&) = delete;
  ~ClipboardWindow();

  HWND hwnd() const { return hwnd_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  ATOM atom_ = 0;
  HWND hwnd_ = nullptr;
};

ClipboardWindow& GetClipboardWindow();
