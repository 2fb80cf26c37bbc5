// Clipboard set-ups, a clipboard held by another thread, and a focused edit
// control that receives the simulated keys.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace capture_test {

struct ClipboardItem {
  UINT format;
  std::string bytes;
};

// A format of the tests' own, so real data of other programs is never
// mistaken for it.
UINT TestFormat();
std::string TextBytes(const std::wstring& text);

// Replaces the clipboard contents by these blocks.
bool PutOnClipboard(const std::vector<ClipboardItem>& items);
bool ReadClipboardBytes(UINT format, std::string& bytes);
std::wstring ReadClipboardText();
bool EmptyTheClipboard();

// Runs the work on a second thread while this one translates and dispatches
// its messages, as the program's worker and UI threads do. False when the
// work did not end within a generous limit.
bool RunWhilePumping(const std::function<void()>& work);

// Translates and dispatches this thread's messages until the condition
// holds; false when it still does not after a generous limit.
bool PumpKeysUntil(const std::function<bool()>& done);

// Keeps the clipboard open from another thread while it lives.
class ClipboardHolder {
 public:
  ClipboardHolder();
  ~ClipboardHolder();
  bool holding() const { return holding_; }

 private:
  static DWORD WINAPI Hold(void* param);
  HANDLE opened_;
  HANDLE release_;
  HANDLE thread_;
  bool holding_ = false;
};

// A top-level edit control with the keyboard focus; it notes the virtual keys
// that reach it while Ctrl is down.
class FocusedEdit {
 public:
  explicit FocusedEdit(bool multiline = false);
  ~FocusedEdit();

  bool focused() const;
  void SetText(const std::wstring& text);
  std::wstring Text() const;
  void Select(int start, int end);
  const std::vector<WPARAM>& ctrl_keys() const { return ctrlKeys_; }

 private:
  static LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                   DWORD_PTR self);
  HWND hwnd_ = nullptr;
  std::vector<WPARAM> ctrlKeys_;
};

}  // namespace capture_test
