/*
 * Routes the tray icon's shell calls to one FakeShell through g_shell, since the static Notify has
 * no object; each record is copied, then the preset answer returned.
 */
#include "tests/app/hub/fake_shell.h"

#include "app/tray/tray_icon.h"

namespace app_tests {
namespace {
FakeShell* g_shell = nullptr;
}

FakeShell::FakeShell() {
  g_shell = this;
  windows::TrayIcon::SetShellNotifyForTesting(&FakeShell::Notify);
}

FakeShell::~FakeShell() {
  windows::TrayIcon::SetShellNotifyForTesting(nullptr);
  g_shell = nullptr;
}

BOOL FakeShell::Notify(DWORD message, NOTIFYICONDATAW* data) {
  if (!g_shell) return FALSE;
  g_shell->calls.push_back({message, *data});
  return g_shell->answer;
}

}  // namespace app_tests
