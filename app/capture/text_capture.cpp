#include "app/capture/text_capture.h"

#include <windows.h>

#include <cwctype>
#include <functional>

#include "app/capture/clipboard.h"
#include "app/capture/clipboard_backup.h"
#include "app/capture/modifier_keys.h"
#include "app/capture/simulated_keys.h"
#include "foundation/settings/options.h"

namespace {

constexpr unsigned kKeyC = 0x43;
constexpr unsigned kKeyV = 0x56;
constexpr size_t kMaxCapturedChars = 0x8000;
constexpr DWORD kSettleMs = 4;
constexpr DWORD kFirstRetryDelayMs = 8;
constexpr DWORD kRetryDelayLimitMs = 320;

// Tries once, then again after delays of 8, 16, ... 256 ms: a fast program
// answers at once, a slow one gets about half a second.
bool RetryWithDoublingDelays(const std::function<bool()>& attempt) {
  if (attempt()) return true;
  for (DWORD delay = kFirstRetryDelayMs; delay < kRetryDelayLimitMs; delay *= 2) {
    ::Sleep(delay);
    if (attempt()) return true;
  }
  return false;
}

bool WaitForClipboardChange(DWORD sequenceBefore) {
  return RetryWithDoublingDelays(
      [sequenceBefore] { return ::GetClipboardSequenceNumber() != sequenceBefore; });
}

// Another program may still hold the clipboard just after it copied or
// pasted; giving up at once would leave the user's contents lost.
bool RestoreBackup(ClipboardBackup& backup) {
  bool restored = RetryWithDoublingDelays([&backup] { return backup.Restore(); });
  backup.Free();
  return restored;
}

void TrimWhiteSpace(std::wstring& text) {
  size_t end = text.size();
  while (end > 0 && std::iswspace(text[end - 1])) --end;
  size_t begin = 0;
  while (begin < end && std::iswspace(text[begin])) ++begin;
  text = text.substr(begin, end - begin);
}

}  // namespace

bool CopySelectionText(std::wstring& text, bool useCtrlInsert) {
  text.clear();
  ClipboardBackup backup;
  if (!backup.Backup()) return false;
  // Nothing was sent yet, so the clipboard is still the user's own.
  if (!WaitForModifierKeysReleased()) return false;
  const DWORD sequence = ::GetClipboardSequenceNumber();
  if (SendKeyChord(useCtrlInsert ? VK_INSERT : kKeyC)) {
    ::Sleep(kSettleMs);
    if (WaitForClipboardChange(sequence)) {
      ::Sleep(kSettleMs);
      RetryWithDoublingDelays([&text] { return GetClipboardText(text, kMaxCapturedChars); });
    }
  }
  return RestoreBackup(backup);
}

bool CaptureSelectedText(std::wstring& text, bool trim) {
  if (!CopySelectionText(text, GetOptions().copy_action == 1)) return false;
  if (trim) TrimWhiteSpace(text);
  return !text.empty();
}

bool ReplaceSelectionText(const std::wstring& text) {
  ClipboardBackup backup;
  if (!backup.Backup()) return false;
  bool sent = false;
  if (SetClipboardText(text) && WaitForModifierKeysReleased()) {
    const DWORD sequence = ::GetClipboardSequenceNumber();
    sent = SendKeyChord(kKeyV);
    if (sent) {
      // Gives the target time to read the clipboard before it is put back;
      // a paste rarely changes the sequence number.
      ::Sleep(kSettleMs);
      WaitForClipboardChange(sequence);
    }
  }
  const bool restored = RestoreBackup(backup);
  return sent && restored;
}
