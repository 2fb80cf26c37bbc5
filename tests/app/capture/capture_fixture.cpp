/*
 * Gives the capture tests a real clipboard and a real edit control to work on. Test data is copied
 * into global memory blocks that the clipboard takes over, and copied out again while the
 * clipboard is still open. Work that needs an answer from this thread's windows runs on a second
 * thread while messages are pumped here, and a holder thread can keep the clipboard occupied. The
 * edit control asks for the foreground and the focus on creation, so that simulated keys reach it
 * through the pump.
 */
#include "tests/app/capture/capture_fixture.h"

#include <commctrl.h>

#include <cstring>

#include "app/capture/clipboard_window.h"

namespace capture_test {
namespace {

constexpr DWORD kWorkLimitMs = 30000;

// Points to the caller's function without copying it, so both must outlive the thread.
struct Work {
  const std::function<void()>* run;
};

DWORD WINAPI RunWork(void* param) {
  (*static_cast<Work*>(param)->run)();
  return 0;
}

// Another program may hold the clipboard for a moment, so it tries 50 times, 10 ms apart, for
// about half a second. Opening with a window makes that window the owner after EmptyClipboard,
// which SetClipboardData needs.
bool OpenForTest() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::OpenClipboard(GetClipboardWindow().hwnd())) return true;
    ::Sleep(10);
  }
  return false;
}

}  // namespace

UINT TestFormat() { return ::RegisterClipboardFormatW(L"VerbalynxCaptureTestFormat"); }

// Counts the terminating null that CF_UNICODETEXT requires: "text" gives (4 + 1) * 2 = 10 bytes.
std::string TextBytes(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.c_str()),
                     (text.size() + 1) * sizeof(wchar_t));
}

bool PutOnClipboard(const std::vector<ClipboardItem>& items) {
  if (!OpenForTest()) return false;
  bool ok = ::EmptyClipboard() != FALSE;
  for (const ClipboardItem& item : items) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, item.bytes.size());
    if (!block) {
      ok = false;
      continue;
    }
    if (!item.bytes.empty()) {
      std::memcpy(::GlobalLock(block), item.bytes.data(), item.bytes.size());
      ::GlobalUnlock(block);
    }
    // On success the system owns the block; it is freed here only when the clipboard refused it.
    if (!::SetClipboardData(item.format, block)) {
      ::GlobalFree(block);
      ok = false;
    }
  }
  ::CloseClipboard();
  return ok;
}

bool ReadClipboardBytes(UINT format, std::string& bytes) {
  bytes.clear();
  if (!OpenForTest()) return false;
  HANDLE data = ::GetClipboardData(format);
  if (data) {
    const char* p = static_cast<const char*>(::GlobalLock(data));
    // GlobalSize can be larger than the size asked for, so extra bytes may follow the data.
    if (p) bytes.assign(p, ::GlobalSize(data));
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
  return data != nullptr;
}

std::wstring ReadClipboardText() {
  std::string bytes;
  if (!ReadClipboardBytes(CF_UNICODETEXT, bytes)) return L"<no text>";
  std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  // Cuts at the first null, which drops the terminator and extra bytes after it.
  return text.substr(0, text.find(L'\0'));
}

bool EmptyTheClipboard() {
  if (!OpenForTest()) return false;
  bool ok = ::EmptyClipboard() != FALSE;
  ::CloseClipboard();
  return ok;
}

bool RunWhilePumping(const std::function<void()>& work) {
  Work w{&work};
  HANDLE thread = ::CreateThread(nullptr, 0, RunWork, &w, 0, nullptr);
  if (!thread) return false;
  const DWORD start = ::GetTickCount();
  bool ended = false;
  while (!ended) {
    // Wakes for the end of the thread or for a message; the 50 ms timeout lets the limit be
    // checked when neither comes.
    DWORD wait = ::MsgWaitForMultipleObjects(1, &thread, FALSE, 50, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) ended = true;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    if (!ended && ::GetTickCount() - start > kWorkLimitMs) break;
  }
  // The thread still uses the work on this stack, so the function cannot return before it ends,
  // even past the limit.
  if (!ended) ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  return ended;
}

bool PumpKeysUntil(const std::function<bool()>& done) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start > kWorkLimitMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return true;
}

ClipboardHolder::ClipboardHolder()
    : opened_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      release_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_(::CreateThread(nullptr, 0, Hold, this, 0, nullptr)) {
  ::WaitForSingleObject(opened_, kWorkLimitMs);
}

ClipboardHolder::~ClipboardHolder() {
  ::SetEvent(release_);
  ::WaitForSingleObject(thread_, INFINITE);
  ::CloseHandle(thread_);
  ::CloseHandle(release_);
  ::CloseHandle(opened_);
}

// The clipboard has to be closed by the thread that opened it, so this thread stays alive until
// the release.
DWORD WINAPI ClipboardHolder::Hold(void* param) {
  auto* self = static_cast<ClipboardHolder*>(param);
  self->holding_ = ::OpenClipboard(nullptr) != FALSE;
  ::SetEvent(self->opened_);
  ::WaitForSingleObject(self->release_, INFINITE);
  if (self->holding_) ::CloseClipboard();
  return 0;
}

FocusedEdit::FocusedEdit(bool multiline) {
  DWORD style = WS_POPUP | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL;
  if (multiline) style |= ES_MULTILINE | ES_AUTOVSCROLL;
  hwnd_ = ::CreateWindowExW(0, L"EDIT", L"", style, 50, 50, 300, 80, nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) return;
  ::SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);
  ::SetWindowSubclass(hwnd_, Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
  ::SetForegroundWindow(hwnd_);
  ::SetFocus(hwnd_);
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

FocusedEdit::~FocusedEdit() {
  if (!hwnd_) return;
  ::RemoveWindowSubclass(hwnd_, Subclass, 1);
  ::DestroyWindow(hwnd_);
}

bool FocusedEdit::focused() const {
  return hwnd_ && ::GetForegroundWindow() == hwnd_ && ::GetFocus() == hwnd_;
}

void FocusedEdit::SetText(const std::wstring& text) { ::SetWindowTextW(hwnd_, text.c_str()); }

std::wstring FocusedEdit::Text() const {
  // One place more for the null that GetWindowTextW writes; the returned length then cuts it off.
  std::wstring text(::GetWindowTextLengthW(hwnd_) + 1, L'\0');
  text.resize(::GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size())));
  return text;
}

void FocusedEdit::Select(int start, int end) { ::SendMessageW(hwnd_, EM_SETSEL, start, end); }

LRESULT CALLBACK FocusedEdit::Subclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                       DWORD_PTR self) {
  // Ctrl itself is left out, so Ctrl+C notes only the C.
  if (msg == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 && wparam != VK_CONTROL)
    reinterpret_cast<FocusedEdit*>(self)->ctrlKeys_.push_back(wparam);
  return ::DefSubclassProc(hwnd, msg, wparam, lparam);
}

}  // namespace capture_test
