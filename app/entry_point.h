// The entry point's steps: the command line, the single-instance rule, COM,
// the DPI scale and the application run.
#pragma once

#include <functional>

class CommandLine;
class InstanceMutex;

namespace app {

// The process's command line; valid while the entry point runs.
const CommandLine& GetProcessCommandLine();

// True when this process must end at once: another instance runs (it is
// asked to show its main window when its window exists) and
// "allow-multiple-instances" is not given.
bool ActivateRunningInstance(const CommandLine& commandLine, const InstanceMutex& mutex);

// Creates the hidden application window and runs the message loop; the
// loop's exit code.
int RunApplication();

// The steps of the entry point, replaceable so their order can be tested.
struct EntrySteps {
  std::function<bool()> activateRunningInstance;
  std::function<bool()> enterCom;
  std::function<void()> leaveCom;
  std::function<void()> computeDpiScale;
  std::function<int()> runApplication;
};

EntrySteps DefaultEntrySteps();
int RunEntryPoint(const wchar_t* commandLineText, const EntrySteps& steps);

}  // namespace app
