/*
 * Start-up rules as plain functions: they work from the facts, command line and options passed in
 * and touch no window.
 */
#include "app/startup_decisions.h"

#include "app/program_links.h"
#include "foundation/command_line.h"
#include "foundation/settings/options.h"

namespace windows {

bool ShouldShowMainWindowAtStartup(const CommandLine& commandLine, const StartupShowFacts& facts) {
  if (facts.firstRun || facts.showRequested) return true;
  // Reached when neither a first run nor a request forces the window open. The command line
  // outranks the stored action, and "startup-show" wins when both switches are given.
  if (commandLine.HasOption(L"startup-show")) return true;
  if (commandLine.HasOption(L"startup-minimized")) return false;
  return facts.startupAction == 1 || (facts.startupAction == 0 && facts.shownAtLastExit);
}

void ResetDisabledLanguages(Options& options) {
  if (options.IsLanguageDisabled(options.language_from))
    options.language_from = kLanguageAutoDetect;
  if (options.IsLanguageDisabled(options.language_to)) options.language_to = kLanguageAutoDetect;
}

std::wstring InitializationErrorText() {
  return std::wstring(L"Verbalynx initialization error. The program will be closed.\n\n") +
         app::kHelpPageUrl;
}

}  // namespace windows
