// The decisions the application window makes while it starts, kept apart
// from the window so they can be checked on their own.
#pragma once

#include <string>

class CommandLine;
class Options;

namespace windows {

struct StartupShowFacts {
  // No "Options.json" in the data folder yet.
  bool firstRun = false;
  // 0 restore the previous state, 1 show the window, 2 stay in the tray.
  int startupAction = 0;
  bool shownAtLastExit = false;
  // A second instance asked for the window while the services loaded.
  bool showRequested = false;
};

// Whether the main window opens once the services are loaded.
bool ShouldShowMainWindowAtStartup(const CommandLine& commandLine, const StartupShowFacts& facts);

// A disabled source or target language becomes automatic detection.
void ResetDisabledLanguages(Options& options);

// The message of a start-up whose services failed to load.
std::wstring InitializationErrorText();

}  // namespace windows
