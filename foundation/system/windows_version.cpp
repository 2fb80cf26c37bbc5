/*
 * Reads the system's version numbers once and sorts them into a WindowsVersion class.
 * ReadWindowsVersion asks RtlGetVersion, then GetVersionExW, and settles for kWindows2000 when
 * both fail. ClassifyWindowsVersion depends on its arguments alone.
 */
#include "foundation/system/windows_version.h"

#include <windows.h>

namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

WindowsVersion ReadWindowsVersion() {
  OSVERSIONINFOEXW info = {};
  // The size must be set before the call, as it tells which form of the structure is passed.
  info.dwOSVersionInfoSize = sizeof(info);
  bool read = false;
  if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll")) {
    // Looking the function up at run time lets its absence lead to the fallback below.
    auto rtlGetVersion =
        reinterpret_cast<RtlGetVersionFunction>(::GetProcAddress(ntdll, "RtlGetVersion"));
    read = rtlGetVersion &&
           rtlGetVersion(reinterpret_cast<OSVERSIONINFOW*>(&info)) == 0 /* STATUS_SUCCESS */;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!read) read = ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)) != FALSE;
#pragma GCC diagnostic pop
  if (!read) return kWindows2000;
  return ClassifyWindowsVersion(info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber);
}

}  // namespace

WindowsVersion ClassifyWindowsVersion(uint32_t major, uint32_t minor, uint32_t build) {
  if (major < 5) return kWindows2000;
  if (major == 5) {
    if (minor == 0) return kWindows2000;
    return minor == 1 ? kWindowsXp : kWindowsXp64;
  }
  if (major == 6) {
    switch (minor) {
      case 0:
        return kWindowsVista;
      case 1:
        return kWindows7;
      case 2:
        return kWindows8;
      default:
        return kWindows81;
    }
  }
  if (major == 10) {
    // The limits rise, so the first one above the build decides: 14392 gives kWindows10_1511 and
    // 14393 gives kWindows10_1607.
    if (build < 10586) return kWindows10;
    if (build < 14393) return kWindows10_1511;
    if (build < 15063) return kWindows10_1607;
    return kWindows10_1703;
  }
  return kWindowsNewer;
}

WindowsVersion GetWindowsVersion() {
  static const WindowsVersion version = ReadWindowsVersion();
  return version;
}
