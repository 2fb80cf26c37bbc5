// The program's icon in the notification area: one record, added, changed
// and removed through the shell.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace windows {

// The record sizes the shell expects: before Vista it knows no balloon icon.
constexpr DWORD kNotifyIconDataSizeXp = 952;
constexpr DWORD kNotifyIconDataSize = 956;
constexpr UINT kBalloonTimeoutMs = 5000;

// The shell call, replaceable where the shell answers differently from
// Windows (or not at all).
using ShellNotifyFunction = BOOL (*)(DWORD message, NOTIFYICONDATAW* data);

class TrayIcon {
 public:
  // The size follows the running Windows version.
  TrayIcon();
  explicit TrayIcon(DWORD recordSize);
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;
  ~TrayIcon();

  // Replaces a present icon; on failure the record stays empty.
  bool Add(HWND window, HICON icon, const std::wstring& tip);
  // Only while added; drops a balloon that was set.
  bool Modify(HICON icon, const std::wstring& tip);
  bool ShowBalloon(const std::wstring& text);
  // True when nothing is added afterwards.
  bool Delete();

  bool IsAdded() const { return data_.cbSize == size_; }
  const NOTIFYICONDATAW& data() const { return data_; }

  // Null restores the shell's own.
  static void SetShellNotifyForTesting(ShellNotifyFunction function);

 private:
  void Clear();

  NOTIFYICONDATAW data_;
  DWORD size_;
};

// The icons of the three states, loaded at 16 x 16 once and shared.
enum TrayIconState : int {
  kTrayIconDisabled = 0,
  kTrayIconNormal = 1,
  kTrayIconMouseMode = 2,
};
HICON LoadTrayIcon(TrayIconState state);
UINT TrayIconResource(TrayIconState state);

}  // namespace windows
