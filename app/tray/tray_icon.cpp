/*
 * Keeps one icon in the taskbar's notification area. The same data_ record is filled by Add,
 * changed and sent again by Modify and ShowBalloon, and zeroed by Delete, so what one call leaves
 * in it carries over to the next. Without an added icon, Modify and ShowBalloon return false,
 * while Delete has nothing to do and returns true.
 */
#include "app/tray/tray_icon.h"

#include <algorithm>
#include <cwchar>

#include "foundation/system/windows_version.h"
#include "foundation/window_messages.h"
#include "resources/resource.h"

namespace windows {
namespace {

ShellNotifyFunction g_shellNotify = nullptr;

BOOL CallShell(DWORD message, NOTIFYICONDATAW* data) {
  return g_shellNotify ? g_shellNotify(message, data) : ::Shell_NotifyIconW(message, data);
}

// The array's size is deduced, and one place is kept for the terminator: in a field of 64
// characters, a text of 70 is cut to 63.
template <size_t N>
void CopyTruncated(wchar_t (&target)[N], const std::wstring& text) {
  const size_t count = std::min(text.size(), N - 1);
  std::wmemcpy(target, text.c_str(), count);
  target[count] = L'\0';
}

}  // namespace

TrayIcon::TrayIcon()
    : TrayIcon(GetWindowsVersion() < kWindowsVista ? kNotifyIconDataSizeXp : kNotifyIconDataSize) {}

// The limit keeps cbSize from telling the shell of more bytes than data_ has.
TrayIcon::TrayIcon(DWORD recordSize) : size_(std::min<DWORD>(recordSize, sizeof(NOTIFYICONDATAW))) {
  Clear();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::Clear() { ::ZeroMemory(&data_, sizeof(data_)); }

void TrayIcon::SetShellNotifyForTesting(ShellNotifyFunction function) { g_shellNotify = function; }

bool TrayIcon::Add(HWND window, HICON icon, const std::wstring& tip) {
  // The shell identifies an icon by window and id, and the id is always 0, so a second add for the
  // same window would fail while the first icon stands.
  if (IsAdded()) Delete();
  Clear();
  data_.cbSize = size_;
  data_.hWnd = window;
  data_.uID = 0;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = WM_TRAY_NOTIFY;
  data_.hIcon = icon;
  CopyTruncated(data_.szTip, tip);
  if (CallShell(NIM_ADD, &data_)) return true;
  // Zeroed again so that a failed add is not taken for an icon that is there.
  Clear();
  return false;
}

bool TrayIcon::Modify(HICON icon, const std::wstring& tip) {
  if (!IsAdded()) return false;
  // ShowBalloon leaves its flag and text in data_; if they stayed, a mere change of icon would
  // show the last balloon again.
  data_.uFlags &= ~NIF_INFO;
  data_.uTimeout = 0;
  data_.dwInfoFlags = 0;
  data_.szInfoTitle[0] = L'\0';
  data_.szInfo[0] = L'\0';
  data_.hIcon = icon;
  CopyTruncated(data_.szTip, tip);
  return CallShell(NIM_MODIFY, &data_) != FALSE;
}

bool TrayIcon::ShowBalloon(const std::wstring& text) {
  if (!IsAdded()) return false;
  data_.uFlags |= NIF_INFO;
  data_.uTimeout = kBalloonTimeoutMs;
  data_.dwInfoFlags = NIIF_INFO;
  CopyTruncated(data_.szInfoTitle, L"Verbalynx");
  CopyTruncated(data_.szInfo, text);
  return CallShell(NIM_MODIFY, &data_) != FALSE;
}

bool TrayIcon::Delete() {
  if (!IsAdded()) return true;
  const bool deleted = CallShell(NIM_DELETE, &data_) != FALSE;
  // Gone either way: a shell that lost it (a restarted taskbar) hears of the
  // icon again only through a new add.
  Clear();
  return deleted;
}

UINT TrayIconResource(TrayIconState state) {
  switch (state) {
    case kTrayIconDisabled:
      return IDI_DISABLED;
    case kTrayIconMouseMode:
      return IDI_MOUSE_MODE;
    default:
      return IDI_MAIN;
  }
}

HICON LoadTrayIcon(TrayIconState state) {
  // With LR_SHARED the system owns the icon and returns the same handle for repeated loads, so
  // callers must not destroy it.
  return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                         MAKEINTRESOURCEW(TrayIconResource(state)), IMAGE_ICON, 16,
                                         16, LR_SHARED));
}

}  // namespace windows
