// The plain clipboard operations of the program. Every opening is owned by
// the ClipboardWindow, and every user closes what it opened on every path.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "platform/win/unique_handle.h"

// Fails at once when `opened` says the clipboard is already open; otherwise
// tries a few times, since another program may hold it for a moment. Sets
// `opened` on success.
bool OpenClipboardRetry(bool& opened);

// Opens the clipboard for one scope and closes it when that ends.
class ClipboardOpening {
 public:
  ClipboardOpening() = default;
  ClipboardOpening(const ClipboardOpening&) = delete;
  ClipboardOpening& operator=(const ClipboardOpening&) = delete;
  ~ClipboardOpening() { Close(); }

  bool Open() { return OpenClipboardRetry(opened_); }
  void Close() {
    if (opened_) ::CloseClipboard();
    opened_ = false;
  }

 private:
  bool opened_ = false;
};

// Replaces the clipboard contents by the text as CF_UNICODETEXT.
bool SetClipboardText(const std::wstring& text);
// The clipboard's Unicode text, cut to `maxChars` characters unless that is
// 0. True when the clipboard holds text (possibly empty).
bool GetClipboardText(std::wstring& text, size_t maxChars);
// Replaces the clipboard contents by the bitmap as CF_BITMAP. The clipboard
// owns the bitmap once it took it; otherwise it is deleted here.
bool SetClipboardBitmap(platform::Bitmap bitmap);
