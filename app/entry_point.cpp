/*
 * Runs the process from its command line to its exit code. RunEntryPoint parses the command line,
 * publishes it through g_commandLine, and then calls the given steps in a fixed order;
 * DefaultEntrySteps supplies the real ones. If another instance takes over, the remaining steps
 * are skipped and the code is 0.
 */
#include "app/entry_point.h"

#include <windows.h>
#include <objbase.h>

#include <memory>

#include "app/application_window.h"
#include "app/instance_mutex.h"
#include "app/message_loop.h"
#include "foundation/command_line.h"
#include "services/providers/ocr_space_provider.h"
#include "ui/draw/dpi.h"

namespace app {
namespace {
// Points to an object that RunEntryPoint owns. Before and after that run, callers get the empty
// command line.
CommandLine* g_commandLine = nullptr;
const CommandLine kEmptyCommandLine;
}  // namespace

const CommandLine& GetProcessCommandLine() {
  return g_commandLine ? *g_commandLine : kEmptyCommandLine;
}

bool ActivateRunningInstance(const CommandLine& commandLine, const InstanceMutex& mutex) {
  if (commandLine.HasOption(L"allow-multiple-instances")) return false;
  if (!mutex.existed()) return false;
  HWND running = ::FindWindowW(windows::kApplicationWindowClass, nullptr);
  if (running && ::IsWindow(running))
    ::PostMessageW(running, WM_COMMAND, windows::kCommandShowMainWindow, 0);
  // The mutex decides, not the window: the answer is true even when the other instance has no
  // window yet to receive the message.
  return true;
}

int RunApplication() {
  // The rich-edit controls; kept loaded for the whole run.
  ::LoadLibraryW(L"msftedit.dll");

  auto ocrProvider = std::make_unique<common::OcrSpaceProvider>();
  common::SetOcrProvider(ocrProvider.get());

  int exitCode = 0;
  {
    // The inner scope destroys the window before the provider is withdrawn and deleted, so the
    // window can use the provider throughout its life.
    windows::ApplicationWindow window;
    if (windows::ApplicationWindow::RegisterWindowClass() && window.Create())
      exitCode = RunMessageLoop();
  }

  common::SetOcrProvider(nullptr);
  ocrProvider.reset();
  return exitCode;
}

EntrySteps DefaultEntrySteps() {
  EntrySteps steps;
  steps.activateRunningInstance = [] {
    return ActivateRunningInstance(GetProcessCommandLine(), GetInstanceMutex());
  };
  // S_FALSE, meaning COM was already initialized on this thread, counts as success and must be
  // balanced by CoUninitialize too.
  steps.enterCom = [] { return SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); };
  steps.leaveCom = [] { ::CoUninitialize(); };
  steps.computeDpiScale = [] { ui::GetDpiScale(); };
  steps.runApplication = [] { return RunApplication(); };
  return steps;
}

int RunEntryPoint(const wchar_t* commandLineText, const EntrySteps& steps) {
  auto commandLine = std::make_unique<CommandLine>();
  commandLine->Parse(commandLineText ? commandLineText : L"");
  g_commandLine = commandLine.get();

  int exitCode = 0;
  if (!steps.activateRunningInstance()) {
    // A failure does not stop the run; it only means that leaveCom must not be called.
    bool com = steps.enterCom();
    steps.computeDpiScale();
    exitCode = steps.runApplication();
    if (com) steps.leaveCom();
  }

  g_commandLine = nullptr;
  return exitCode;
}

}  // namespace app
