/*
 * Puts text or a bitmap on the clipboard and reads text from it. Each operation opens the
 * clipboard through a ClipboardOpening, whose destructor closes it on every return. Data pass to
 * the clipboard only when SetClipboardData succeeds; until then the local handle owns them and
 * frees them.
 */
#include "app/capture/clipboard.h"

#include <cstring>

#include "app/capture/clipboard_window.h"

namespace {

constexpr int kOpenAttempts = 5;
constexpr DWORD kOpenRetryDelayMs = 5;

// Holds the lock of a global memory block for one scope.
class LockedBlock {
 public:
  explicit LockedBlock(HGLOBAL block) : block_(block), data_(::GlobalLock(block)) {}
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  ~LockedBlock() {
    if (data_) ::GlobalUnlock(block_);
  }
  void* data() const { return data_; }

 private:
  HGLOBAL block_;
  void* data_;
};

}  // namespace

bool OpenClipboardRetry(bool& opened) {
  if (opened) return false;
  HWND owner = GetClipboardWindow().hwnd();
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // The first attempt is immediate and only the four later ones wait, so a clipboard that stays
    // busy costs about 20 ms of requested sleep.
    if (attempt > 0) ::Sleep(kOpenRetryDelayMs);
    if (::OpenClipboard(owner)) {
      opened = true;
      return true;
    }
  }
  return false;
}

bool SetClipboardText(const std::wstring& text) {
  // The terminating zero is counted: "abc" takes (3 + 1) * 2 = 8 bytes.
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  platform::GlobalMemory block(::GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!block) return false;
  {
    // The inner scope unlocks the block before it is handed to the clipboard, which needs it
    // unlocked.
    LockedBlock lock(block.get());
    if (!lock.data()) return false;
    std::memcpy(lock.data(), text.c_str(), bytes);
  }
  ClipboardOpening clipboard;
  if (!clipboard.Open()) return false;
  // Emptying also makes the opening window the clipboard's owner. The old contents are gone from
  // here on, even if the next call fails.
  if (!::EmptyClipboard()) return false;
  if (!::SetClipboardData(CF_UNICODETEXT, block.get())) return false;
  block.release();  // the clipboard owns it now
  return true;
}

bool GetClipboardText(std::wstring& text, size_t maxChars) {
  text.clear();
  ClipboardOpening clipboard;
  if (!clipboard.Open()) return false;
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  if (!data) return false;
  const SIZE_T size = ::GlobalSize(data);
  if (size < 2) return true;
  // Room for the terminating zero is left out: a block of 8 bytes gives at most 3 characters, and
  // a maxChars of 2 cuts that to 2.
  size_t length = (size - 2) / sizeof(wchar_t);
  if (maxChars != 0 && maxChars < length) length = maxChars;
  // Declared after the opening, so the block is unlocked before the clipboard closes.
  LockedBlock lock(data);
  const wchar_t* chars = static_cast<const wchar_t*>(lock.data());
  if (!chars) return true;
  // A block may be larger than its text: the text ends at its terminating
  // zero, never at the block's end.
  size_t end = 0;
  while (end < length && chars[end] != L'\0') ++end;
  text.assign(chars, end);
  return true;
}

bool SetClipboardBitmap(platform::Bitmap bitmap) {
  if (!bitmap) return false;
  ClipboardOpening clipboard;
  if (!clipboard.Open()) return false;
  if (!::EmptyClipboard()) return false;
  if (!::SetClipboardData(CF_BITMAP, bitmap.get())) return false;
  bitmap.release();  // the clipboard owns it now
  return true;
}
